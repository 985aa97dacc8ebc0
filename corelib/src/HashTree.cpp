#include <corelib/HashTree.h>

#include <corelib/MCharset.h>

namespace {

// One loop per folding, so the inner loop carries no test of the flag.
template <bool Fold>
uint32_t hashChars(const unsigned char* chars, int32_t length)
{
    uint32_t hash = 0;
    uint32_t shift = 0;
    for (int32_t i = 0; i < length; ++i) {
        const unsigned char byte = Fold ? int_touppertable[chars[i]] : chars[i];
        // The character as a signed byte, sign-extended to 32 bits.
        const uint32_t c = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(byte)));
        hash ^= ((c << shift) & 0x7FFFFFFFu) | ((c >> (31 - shift)) & 0x07FFFFFFu);
        shift += 7;
        if (shift >= 31)
            shift -= 31;
    }
    return hash;
}

} // namespace

int32_t CreateHashcode(MCString const& text, bool ci)
{
    const auto* chars = reinterpret_cast<const unsigned char*>(text.getStartAdr());
    const int32_t length = text.strLen();
    return static_cast<int32_t>(ci ? hashChars<true>(chars, length) : hashChars<false>(chars, length));
}

bool HashTreeElem::setString(MCString const& text)
{
    m_keyText = text;
    id.text = text;
    id.key = CreateHashcode(text, true);
    return true;
}

bool HashTree::addkey(HashTreeElem* elem)
{
    if (!elem)
        return false;
    addElem(elem);
    return true;
}

bool HashTree::addkey(HashTreeElem* elem, MCString const& text)
{
    return elem && elem->setString(text) && addkey(elem);
}

namespace {

bool equalCase(MCString const& a, MCString const& b)
{
    return strcmp(a, b) == 0;
}

bool equalIgnoringCase(MCString const& a, MCString const& b)
{
    return strcmpci(a, b) == 0;
}

// A HashTree holds only HashTreeElems.
HashTreeElem* asHashElem(AvlTreeElem* elem)
{
    return static_cast<HashTreeElem*>(elem);
}

} // namespace

template <class Equal>
HashTreeElem* HashTree::find(MCString const& text, Equal equal) const
{
    for (AvlTreeElem* e = findElem(CreateHashcode(text, true)); e; e = e->same) {
        HashTreeElem* elem = asHashElem(e);
        if (equal(MCString(elem->getString()), text))
            return elem;
    }
    return nullptr;
}

PRBasic<HashTreeElem> HashTree::findkey(MCString const& text) const
{
    return find(text, equalCase);
}

PRBasic<HashTreeElem> HashTree::findkeyci(MCString const& text) const
{
    return find(text, equalIgnoringCase);
}

PRBasic<HashTreeElem> HashTree::removekeyci(MCString const& text)
{
    const int32_t key = CreateHashcode(text, true);
    PRBasic<AvlTreeElem>* place = findPlace(key);
    if (!place)
        return {};
    PRBasic<AvlTreeElem> node = *place;
    if (!equalIgnoringCase(asHashElem(node)->getString(), text)) {
        // Unlink from the chain behind the tree node.
        for (AvlTreeElem* prev = node; prev->same; prev = prev->same) {
            PRBasic<AvlTreeElem> elem = prev->same;
            if (equalIgnoringCase(asHashElem(elem)->getString(), text)) {
                prev->same = elem->same;
                PRBasic<AvlTreeElem>::release(elem->same);
                return asHashElem(elem);
            }
        }
        return {};
    }
    if (!node->same) {
        // The only element with this hash: a removal with rebalancing.
        removeElem(key);
        return asHashElem(node);
    }
    // The next older element takes the tree node's place; the shape stays.
    PRBasic<AvlTreeElem> next = node->same;
    next->left = node->left;
    next->right = node->right;
    next->balance = node->balance;
    *place = next;
    PRBasic<AvlTreeElem>::release(node->left);
    PRBasic<AvlTreeElem>::release(node->right);
    PRBasic<AvlTreeElem>::release(node->same);
    node->balance = 0;
    return asHashElem(node);
}

#include <corelib/HashTree.h>

#include <corelib/MCharset.h>

#include <bit>
#include <cstring>
#include <new>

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

HashTree::HashTree() = default;

HashTree::~HashTree() = default;

bool HashTree::addkey(HashTreeElem* elem)
{
    if (!elem)
        return false;
    addElem(elem);
    // The newest element of a key stands in the tree.
    indexSet(elem->getKey(), elem);
    return true;
}

bool HashTree::addkey(HashTreeElem* elem, MCString const& text)
{
    return elem && elem->setString(text) && addkey(elem);
}

namespace {

// Texts of one length are compared byte by byte; texts of different lengths
// can still be equal for the comparisons (trailing NULs of the first side
// match its end), so those take the full comparison.
bool equalCase(MCString const& a, MCString const& b)
{
    if (a.strLen() == b.strLen())
        return a.strLen() == 0 || std::memcmp(a.getStartAdr(), b.getStartAdr(), static_cast<size_t>(a.strLen())) == 0;
    return strcmp(a, b) == 0;
}

bool equalIgnoringCase(MCString const& a, MCString const& b)
{
    if (a.strLen() == b.strLen()) {
        const auto* pa = reinterpret_cast<const unsigned char*>(a.getStartAdr());
        const auto* pb = reinterpret_cast<const unsigned char*>(b.getStartAdr());
        for (int32_t i = 0; i < a.strLen(); ++i) {
            if (int_touppertable[pa[i]] != int_touppertable[pb[i]])
                return false;
        }
        return true;
    }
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
    for (AvlTreeElem* e = standing(CreateHashcode(text, true)); e; e = e->same) {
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
        indexErase(key);
        return asHashElem(node);
    }
    // The next older element takes the tree node's place; the shape stays.
    PRBasic<AvlTreeElem> next = node->same;
    next->left = node->left;
    next->right = node->right;
    next->balance = node->balance;
    *place = next;
    indexSet(key, next);
    PRBasic<AvlTreeElem>::release(node->left);
    PRBasic<AvlTreeElem>::release(node->right);
    PRBasic<AvlTreeElem>::release(node->same);
    node->balance = 0;
    return asHashElem(node);
}

void HashTree::removeAll()
{
    AvlTree::removeAll();
    emptyIndex();
    indexed = true;
}

void HashTree::emptyIndex()
{
    slots.reset();
    slotCount = 0;
    slotShift = 32;
    used = 0;
}

AvlTreeElem* HashTree::standing(int32_t key) const
{
    if (!indexed)
        return findElem(key);
    const Slot* slot = slotOf(key);
    return slot ? slot->node : nullptr;
}

// The keys are hashes already, but the rotating hash leaves runs in its low
// bits: the top bits of a multiplication spread them over the slots. Only
// called with slots present (slotShift below 32).
uint32_t HashTree::home(int32_t key) const
{
    return (static_cast<uint32_t>(key) * 0x9E3779B1u) >> slotShift;
}

HashTree::Slot* HashTree::slotOf(int32_t key) const
{
    if (slotCount == 0)
        return nullptr;
    for (uint32_t i = home(key);; i = (i + 1) & (slotCount - 1)) {
        Slot& slot = slots[i];
        if (!slot.node)
            return nullptr;
        if (slot.key == key)
            return &slot;
    }
}

void HashTree::indexSet(int32_t key, AvlTreeElem* node)
{
    if (!indexed)
        return;
    if (Slot* slot = slotOf(key)) {
        slot->node = node;
        return;
    }
    if (2 * (used + 1) > slotCount && !growIndex()) {
        emptyIndex();
        indexed = false;
        return;
    }
    place(Slot{node, key});
    ++used;
}

// Backward-shift deletion: each later slot of the run moves into the hole
// unless its home lies cyclically after the hole, so no tombstones are left.
void HashTree::indexErase(int32_t key)
{
    if (!indexed)
        return;
    Slot* slot = slotOf(key);
    if (!slot)
        return;
    const uint32_t mask = slotCount - 1;
    uint32_t hole = static_cast<uint32_t>(slot - slots.get());
    for (uint32_t i = (hole + 1) & mask; slots[i].node; i = (i + 1) & mask) {
        const uint32_t h = home(slots[i].key);
        // Moves when the home is not within (hole, i].
        if (((i - h) & mask) >= ((i - hole) & mask)) {
            slots[hole] = slots[i];
            hole = i;
        }
    }
    slots[hole] = Slot{nullptr, 0};
    --used;
}

bool HashTree::growIndex()
{
    constexpr uint32_t kFirstSlots = 16;
    if (slotCount > (1u << 30))
        return false;
    const uint32_t count = slotCount == 0 ? kFirstSlots : slotCount * 2;
    std::unique_ptr<Slot[]> grown(new (std::nothrow) Slot[count]());
    if (!grown)
        return false;
    std::unique_ptr<Slot[]> old = std::move(slots);
    const uint32_t oldCount = slotCount;
    slots = std::move(grown);
    slotCount = count;
    slotShift = 32 - static_cast<uint32_t>(std::countr_zero(count));
    for (uint32_t k = 0; k < oldCount; ++k) {
        if (old[k].node)
            place(old[k]);
    }
    return true;
}

void HashTree::place(const Slot& slot)
{
    uint32_t i = home(slot.key);
    while (slots[i].node)
        i = (i + 1) & (slotCount - 1);
    slots[i] = slot;
}

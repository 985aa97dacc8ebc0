/*
 * Holds an animation's objects, images and clip tree, finds clips by name and runs the build that
 * decides what each object shows. The base state, base list and add buffers are stored as names
 * together with the clips or folder found for them, so recalcStateData must run after the clip
 * tree changes. A build calls initBuild, then addBuild for each further clip, then finishBuild.
 * Changes to the stored state are announced through sendChanged.
 */
#include <mediacore/Animation.h>

#include "ListInsert.h"
#include "RectUnion.h"

#include <vaultfs/FileManager.h>

#include <corelib/IFile.h>

#include <platform/Clock.h>

#include <cstring>

namespace {

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

// The text without its trailing separators.
MCString stripTrailing(const MCString& path)
{
    int32_t n = path.strLen();
    const char* s = path.getStartAdr();
    while (n > 0 && isSeparator(s[n - 1]))
        --n;
    return MCString(s, n);
}

// Walks the folders named in `path` (separated by "/" or "\\") from `folder`;
// null when one is missing.
AnimListList* walkPath(AnimListList* folder, const MCString& path)
{
    const char* s = path.getStartAdr();
    const int32_t n = path.strLen();
    int32_t i = 0;
    // An empty path gives the start folder itself; "a/b" looks up a, then b inside it.
    while (folder && i < n) {
        int32_t j = i;
        while (j < n && !isSeparator(s[j]))
            ++j;
        MString part(MCString(s + i, j - i));
        folder = folder->findPath(part);
        i = j < n ? j + 1 : j;
    }
    return folder;
}

} // namespace

Animation::Animation() : objects(new RDList<AnimObject>), images(new AnimImageList)
{
    rootList = newAnimListList();
    setClaimHits(true);
}

Animation::~Animation()
{
    addBuffers.clear();
    PRBasic<AnimListAnim>::release(baseClip);
    PRBasic<AnimListList>::release(baseList);
    // An object takes its sprite out of this animation as it dies, so the list is emptied while
    // the animation is still whole.
    objects->removeAll();
}

AnimListList* Animation::newAnimListList()
{
    return new AnimListList(this);
}

AnimListAnim* Animation::newAnimListAnim()
{
    return new AnimListAnim(this);
}

AnimObject* Animation::newAnimObject()
{
    return new AnimObject(this);
}

bool Animation::loadAnimation(const MCString& name)
{
    // Runs before the file is opened, so a failed load does not keep the old content.
    clearAll();
    if (!globalFileManagement)
        return false;
    PRBasic<IFile> file = globalFileManagement->openFile(name);
    if (!file)
        return false;
    return loadAnimation(static_cast<IFile*>(file));
}

void Animation::sendChanged()
{
    int32_t result = 0;
    getProducer().sendCallback(result, kMsgAnimationChanged, nullptr);
}

AnimListAnim* Animation::findAnim(const MCString& name)
{
    const char* s = name.getStartAdr();
    const int32_t n = name.strLen();
    // Most names have no folders: two fast searches tell, before the walk
    // back to the last separator.
    const auto size = static_cast<size_t>(n);
    // cut ends up just behind the last separator: "walk/run" gives 5, hence path "walk" and clip
    // "run". Without a separator it is 0 and the path is empty.
    int32_t cut = n > 0 && (std::memchr(s, '/', size) || std::memchr(s, '\\', size)) ? n : 0;
    while (cut > 0 && !isSeparator(s[cut - 1]))
        --cut;
    // Views into the name: the folders before its last separator, the clip
    // after it.
    const MCString path = cut == 0 ? MCString() : MCString(s, cut - 1);
    const MCString fallback("default");
    return findAnim(path, fallback, MCString(s + cut, n - cut), fallback);
}

// Without a path the base list is used, or the root if there is none; a path with names starts at
// the root, with or without a leading separator. So "run" is looked for in the base list,
// "walk/run" in folder walk under the root.
AnimListList* Animation::clipFolder(const MCString& path) const
{
    if (path.strLen() == 0)
        return baseList ? baseList : rootList;
    MCString rest = stripTrailing(path);
    AnimListList* folder = rootList;
    if (rest.strLen() == 0 && baseList) {
        folder = baseList;
    } else if (rest.strLen() > 0 && isSeparator(rest.getStartAdr()[0])) {
        rest = MCString(rest.getStartAdr() + 1, rest.strLen() - 1);
    }
    return walkPath(folder, rest);
}

AnimListAnim* Animation::findAnim(const MCString& path, const MCString& start, const MCString& name,
                                  const MCString& end)
{
    AnimListList* folder = clipFolder(path);
    return folder ? folder->findAnim(start, name, end) : nullptr;
}

void Animation::resolveStateData()
{
    // The base list comes first, because findAnim searches it for names without a folder.
    baseList = walkPath(rootList, stripTrailing(baseListPath));
    baseClip = findAnim(baseStateName);
    for (AddBuffer& buffer : addBuffers)
        buffer.clip = findAnim(buffer.name);
}

void Animation::setBaseState(const MCString& name)
{
    // The same name also skips the search, so a changed clip tree needs recalcStateData.
    if (strcmpci(baseStateName, name) == 0)
        return;
    baseStateName = name;
    baseClip = findAnim(baseStateName);
    sendChanged();
}

void Animation::setBaseList(const MCString& path)
{
    if (strcmpci(baseListPath, path) == 0)
        return;
    baseListPath = path;
    resolveStateData();
    sendChanged();
}

void Animation::recalcStateData()
{
    resolveStateData();
    sendChanged();
}

void Animation::setAddBuffer(const MCString& name, int32_t valueA, int32_t valueB)
{
    if (addBuffers.size() == 1 && strcmpci(addBuffers[0].name, name) == 0 && addBuffers[0].valueA == valueA &&
        addBuffers[0].valueB == valueB)
        return;
    AddBuffer buffer;
    buffer.name = name;
    buffer.valueA = valueA;
    buffer.valueB = valueB;
    buffer.clip = findAnim(buffer.name);
    addBuffers.assign(1, buffer);
    sendChanged();
}

void Animation::setMultiAddBuffer(const AddBuffer* buffers, int32_t count)
{
    // Filled aside and swapped in at the end, so buffers may point into addBuffers itself; null or
    // a count of 0 empties the list.
    std::vector<AddBuffer> next;
    for (int32_t i = 0; buffers && i < count; ++i) {
        AddBuffer buffer;
        buffer.name = buffers[i].name;
        buffer.valueA = buffers[i].valueA;
        buffer.valueB = buffers[i].valueB;
        buffer.clip = findAnim(buffer.name);
        next.push_back(buffer);
    }
    addBuffers.swap(next);
    sendChanged();
}

void Animation::initBuild()
{
    takeImages();
    for (AnimObject* o = objects->getFirst(); o; o = anim_detail::nextOf(o))
        o->initBuild();
    // The base clip goes in first, so clips added later override its cells.
    if (baseClip)
        addBuild(baseClip, 0);
}

void Animation::addBuild(AnimListAnim* clip, int32_t frame)
{
    if (!clip)
        return;
    AnimObjectFrames* f = clip->getObjectFrames()->getFirst();
    // Objects and entries are paired by position, not by id. If the clip has fewer entries, the
    // remaining objects keep the state they had.
    for (AnimObject* o = objects->getFirst(); o && f; o = anim_detail::nextOf(o), f = anim_detail::nextOf(f))
        o->addBuild(f, frame);
}

void Animation::finishBuild()
{
    using anim_detail::nextOf;
    AnimObject* o = objects->getFirst();
    while (o) {
        if (o->getChannels() < 2) {
            o = nextOf(o);
            continue;
        }
        o->startCompose();
        // The children follow their parent; they are drawn last first.
        std::vector<AnimObject*> children;
        // The objects right behind a parent are its children, one for each channel after the
        // first: with 3 channels and A, B following, B is drawn, then A, and the loop goes on
        // after B.
        AnimObject* next = nextOf(o);
        for (int32_t i = 1; i < o->getChannels() && next; ++i, next = nextOf(next))
            children.push_back(next);
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            o->addCompose(*it);
        o = next;
    }
    // Sprites get their bitmaps only once all composing is done.
    for (AnimObject* p = objects->getFirst(); p; p = nextOf(p))
        p->finishBuild();
}

void Animation::setWaitFlag(bool value)
{
    if (value != waitFlag)
        drawnStateChanged();
    waitFlag = value;
}

bool Animation::waitBaseState(int32_t timeout, int32_t step)
{
    const int32_t stride = step > 0 ? step : 1;
    // Only the requested sleeps are counted, not real time: 2000 and 50 give at most 40 checks,
    // and a timeout of 0 or less fails without one.
    for (int32_t waited = 0; waited < timeout; waited += stride) {
        if (checkBaseState())
            return true;
        Sleep(static_cast<DWORD>(stride));
    }
    EMSG("(Animation::waitBaseState) not all streaming data present after forced wait");
    return false;
}

void Animation::precopy(LayerCopyData* data)
{
    if (waitFlag) {
        waitBaseState(2000, 50);
        // Cleared whether or not the data arrived, so later drawing does not wait again.
        waitFlag = false;
    }
    RMultiLayer::precopy(data);
}

void Animation::setClickThreshold(int32_t value)
{
    RDListIterator<AnimObject> cursor(objects);
    for (AnimObject* o = cursor.goFirst(); o; o = cursor.goNext())
        o->getSprite()->setClickThreshold(value);
    RLayer::setClickThreshold(value);
}

// Works in two passes: the first finds the rectangle around the sprites that have a bitmap, the
// second draws them into a mask of that size. offset receives what must be added to a position in
// the animation to reach its place in the mask: a left edge at -5 gives 5, so a sprite at x 10
// lands at 15.
RBitmap* Animation::getMask(MSPoint* offset)
{
    MSRect bounds;
    bool any = false;
    RDListIterator<AnimObject> cursor(objects);
    for (AnimObject* o = cursor.goFirst(); o; o = cursor.goNext()) {
        RImageSprite* sprite = o->getSprite();
        RBitmap* bitmap = sprite->getBitmap();
        if (!bitmap)
            continue;
        const MSPoint at = sprite->getOffset();
        const MSPoint size = bitmap->getBitmapSize();
        const MSRect r(at.x, at.y, at.x + size.x, at.y + size.y);
        if (!r.isEmpty())
            anim_detail::unite(bounds, any, r);
    }
    auto* mask = new RBitmap;
    GfxFormat format;
    format.setStdGfxFormat(19);
    mask->setFormat(format);
    mask->setBaseSize(MSPoint(bounds.getW(), bounds.getH()));
    mask->createMem();
    if (offset)
        offset->set(-bounds.x1, -bounds.y1);
    GfxFormat seven;
    seven.setStdGfxFormat(7);
    for (AnimObject* o = cursor.goFirst(); o; o = cursor.goNext()) {
        RImageSprite* sprite = o->getSprite();
        RBitmap* bitmap = sprite->getBitmap();
        if (!bitmap)
            continue;
        bitmap->convertFormat(seven);
        const MSPoint at = sprite->getOffset();
        const MSPoint size = bitmap->getBitmapSize();
        const MSPoint to(at.x - bounds.x1, at.y - bounds.y1);
        mask->blit(MSRect(to.x, to.y, to.x + size.x, to.y + size.y), bitmap, MSRect(0, 0, size.x, size.y), 255, 0.0f);
    }
    return mask;
}

/*
 * Runs a group of playables as one. Calls such as play or setPos go to the members in list order,
 * while position and length come back as the largest value among them. Each member sits in an item
 * that also holds a callback on the member's producer, so a member that is destroyed leaves the
 * list. A call on a member may change that list, which forEachItem allows for.
 */
#include <mediacore/PlayControl.h>

#include <mediacore/PlaySequence.h>
#include <mediacore/SoundObj.h>
#include <mediacore/StreamAnimControl.h>

#include <algorithm>
#include <climits>

// removeAll, removePlayObject and cbMember only drop the item; the callback is unregistered here
// once the last reference goes.
PlayControl::RPlayControlItem::~RPlayControlItem()
{
    if (callback)
        callback->remove();
}

PlayControl::~PlayControl()
{
    removeAll();
}

template <class F>
void PlayControl::forEachItem(F&& f)
{
    // Live over the array: members that a call adds are reached too, and
    // after a member's reaction took items out the walk goes on behind the
    // item just called (or at its place when it went itself).
    for (int32_t i = 0; i < items.getSize();) {
        PRBasic<RPlayControlItem> item = items.getElemAt(i);
        f(*item);
        // With A, B, C and i at 1, a call on B that removes A leaves B at 0, so i becomes 1 and C
        // is next.
        int32_t at = 0;
        while (at < items.getSize() && items.getElemAt(at) != item)
            ++at;
        if (at < items.getSize())
            i = at + 1;
    }
}

void PlayControl::addPlayObject(IPlayable* p)
{
    if (!p)
        return;
    PRBasic<RPlayControlItem> item = new RPlayControlItem(p);
    item->callback = RMemberCallback<PlayControl>::create(this, &PlayControl::cbMember, item.operator->(), 0, 0, -1);
    p->producer.addCallback(item->callback);
    items.addTail(item);
}

void PlayControl::removePlayObject(IPlayable* p)
{
    // A playable added twice has two items, and one call takes out only the first.
    for (int32_t i = 0; i < items.getSize(); ++i) {
        if (items.getElemAt(i)->playable == p) {
            items.removeElemAt(i);
            return;
        }
    }
}

void PlayControl::removeAll()
{
    items.clearAll();
}

bool PlayControl::cbMember(int32_t&, uint32_t message, RBasic*, void* user)
{
    if (message == kMsgProducerDestroyed)
        items.removeElem(static_cast<RPlayControlItem*>(user));
    return false;
}

SoundObj* PlayControl::createSound()
{
    PRBasic<SoundObj> sound = new SoundObj;
    addPlayObject(sound);
    return sound.handOut();
}

StreamAnimControl* PlayControl::createAnimControl()
{
    PRBasic<StreamAnimControl> control = new StreamAnimControl;
    addPlayObject(control);
    return control.handOut();
}

PlaySequence* PlayControl::createPlaySequence()
{
    PRBasic<PlaySequence> sequence = new PlaySequence;
    // Sounds that the sequence's actions create then join this group too, as RSoundAction::prepare
    // asks its sequence for the control.
    sequence->setPlayControl(this);
    addPlayObject(sequence);
    return sequence.handOut();
}

template <class F>
int32_t PlayControl::largestOf(F&& value)
{
    if (items.isEmpty())
        return 0;
    // Members that all report -1 give -1; starting from 0 would hide that.
    int32_t largest = INT32_MIN;
    forEachItem([&](RPlayControlItem& item) { largest = std::max(largest, value(*item.playable)); });
    return largest;
}

int32_t PlayControl::getPos()
{
    return largestOf([](IPlayable& p) { return p.getPos(); });
}

int32_t PlayControl::getLength()
{
    return largestOf([](IPlayable& p) { return p.getLength(); });
}

void PlayControl::setPos(int32_t ms)
{
    forEachItem([&](RPlayControlItem& item) { item.playable->setPos(ms); });
}

bool PlayControl::isPlaying()
{
    for (int32_t i = 0; i < items.getSize(); ++i)
        if (items.getElemAt(i)->playable->isPlaying())
            return true;
    return false;
}

void PlayControl::play()
{
    forEachItem([](RPlayControlItem& item) { item.playable->play(); });
}

void PlayControl::stop(bool silent)
{
    forEachItem([&](RPlayControlItem& item) { item.playable->stop(silent); });
}

void PlayControl::pause()
{
    forEachItem([](RPlayControlItem& item) {
        // Must be read before the pause, which changes it; resume relies on it to silence members
        // that were idle.
        item.wasPlaying = item.playable->isPlaying();
        item.playable->pause();
    });
}

void PlayControl::resume()
{
    forEachItem([](RPlayControlItem& item) {
        item.playable->resume();
        if (!item.wasPlaying)
            item.playable->stop(true);
    });
}

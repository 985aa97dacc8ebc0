// The start and end looks of the objects a sequence uses.
#include <mediacore/PlaySequence.h>

#include <mediacore/AnimObject.h>

#include "SequenceActions.h"

namespace {

template <class F>
void forEachAnimObject(Animation* animation, F&& f)
{
    RDListIterator<AnimObject> it(animation->getObjects());
    for (AnimObject* object = it.goFirst(); object; object = it.goNext())
        f(*object);
}

} // namespace

// Only anim, move and fade actions name an object here; other kinds give null, and so does a name
// that no object has.
PlaySequence::RSequenceObject* PlaySequence::objectUsedBy(RSequenceAction* action)
{
    switch (action->getKind()) {
    case RSequenceAction::kAnim:
        return findObject(static_cast<RAnimAction*>(action)->object);
    case RSequenceAction::kMove:
        return findObject(static_cast<RMoveAction*>(action)->object);
    case RSequenceAction::kFade:
        return findObject(static_cast<RFadeAction*>(action)->object);
    default:
        return nullptr;
    }
}

// Records offset, alpha and, for an anim object, a copy of every channel's current frame.
// restoreFrames matches the entries by count, so the anim's objects must still come in the same
// order then.
void PlaySequence::saveStartState(RLayerObject* object)
{
    if (!object->layer)
        return;
    object->startOffset = object->layer->getOffset();
    object->startAlpha = object->layer->getValue(kValueAlpha);
    if (object->getType() != 1)
        return;
    auto* anim = static_cast<RAnimObject*>(object);
    anim->savedFrames.clearAll();
    Animation* animation = anim->getAnimation();
    forEachAnimObject(animation, [&](AnimObject& o) {
        PRBasic<RSavedObjectFrames> saved = new RSavedObjectFrames;
        saved->baseBuild = o.isBaseBuild();
        saved->visibleInBuild = o.isVisibleInBuild();
        for (int32_t c = 0; c < o.getChannels(); ++c) {
            PRBasic<AnimFrameImage> cell = new AnimFrameImage(animation);
            cell->copyFrame(o.getCurrentFrame(c));
            saved->cells.addTail(cell);
        }
        anim->savedFrames.addTail(saved);
    });
}

// Flags the objects that actions use, then saves each once, however many actions share it. The
// flags are cleared first because an earlier set of actions may have used others.
void PlaySequence::prepare()
{
    for (int32_t i = 0; i < objects.getSize(); ++i)
        objects.getElemAt(i)->used = false;
    for (int32_t i = 0; i < actions.getSize(); ++i)
        if (RSequenceObject* object = objectUsedBy(actions.getElemAt(i)))
            object->used = true;
    for (int32_t i = 0; i < objects.getSize(); ++i)
        if (objects.getElemAt(i)->used)
            saveStartState(static_cast<RLayerObject*>(objects.getElemAt(i)));
    prepared = true;
}

void PlaySequence::restoreFrames(RAnimObject* object)
{
    if (object->control)
        object->control->loadAnimControl(static_cast<IFile*>(nullptr), false);
    Animation* animation = object->getAnimation();
    animation->initBuild();
    int32_t n = 0;
    forEachAnimObject(animation, [&](AnimObject& o) {
        // n counts along with the walk in saveStartState. An object without an entry, such as one
        // added at the end since, is passed over.
        RSavedObjectFrames* saved = object->savedFrames.getElemAt(n++);
        if (!saved)
            return;
        o.setBuildFlags(saved->baseBuild, saved->visibleInBuild);
        // The saved cells already hold the move that finishBuild added, so
        // they come back without it.
        for (int32_t c = 0; c < o.getChannels() && c < saved->cells.getSize(); ++c) {
            AnimFrameImage* current = o.getCurrentFrame(c);
            current->copyFrame(saved->cells.getElemAt(c));
            current->setMove(0, 0);
        }
    });
    animation->finishBuild();
}

// Works only on objects flagged by the last prepare(); before one there is nothing saved to put
// back.
void PlaySequence::setStart()
{
    if (!prepared)
        return;
    for (int32_t i = 0; i < objects.getSize(); ++i) {
        auto* object = static_cast<RLayerObject*>(objects.getElemAt(i));
        if (!object->used || !object->layer)
            continue;
        object->layer->setOffset(object->startOffset);
        object->layer->setAlpha(object->startAlpha);
        if (object->getType() == 1)
            restoreFrames(static_cast<RAnimObject*>(object));
    }
}

// Shows the objects as they would look after the whole sequence, without playing it. Each used
// object starts from its saved look, the actions then overwrite the end values in list order, and
// the result is applied once. With a start alpha of 255 and fades to 128 and then to 0, endAlpha
// goes 255, 128, 0 and only 0 reaches the layer.
void PlaySequence::setEnd()
{
    if (!prepared)
        return;
    for (int32_t i = 0; i < objects.getSize(); ++i) {
        auto* object = static_cast<RLayerObject*>(objects.getElemAt(i));
        if (!object->used)
            continue;
        object->endOffset = object->startOffset;
        object->endAlpha = object->startAlpha;
        // Otherwise a control file from an earlier setEnd would count as the end of a sequence
        // without anim actions.
        if (object->getType() == 1)
            static_cast<RAnimObject*>(object)->endControlFile.clear();
    }
    for (int32_t i = 0; i < actions.getSize(); ++i) {
        RSequenceAction* action = actions.getElemAt(i);
        auto* object = static_cast<RLayerObject*>(objectUsedBy(action));
        if (!object)
            continue;
        if (action->getKind() == RSequenceAction::kAnim) {
            // An anim action can name a plain layer object, which has no control file to set.
            if (object->getType() == 1)
                static_cast<RAnimObject*>(object)->endControlFile = static_cast<RAnimAction*>(action)->controlFile;
        } else if (action->getKind() == RSequenceAction::kMove) {
            object->endOffset = static_cast<RMoveAction*>(action)->target;
        } else {
            // Fade is the one kind left, as objectUsedBy gives no object for the others.
            object->endAlpha = static_cast<RFadeAction*>(action)->to;
        }
    }
    for (int32_t i = 0; i < objects.getSize(); ++i) {
        auto* object = static_cast<RLayerObject*>(objects.getElemAt(i));
        if (!object->used || !object->layer)
            continue;
        object->layer->setOffset(object->endOffset);
        object->layer->setAlpha(object->endAlpha);
        if (object->getType() != 1)
            continue;
        auto* anim = static_cast<RAnimObject*>(object);
        if (anim->endControlFile.strLen() == 0 || !anim->control)
            continue;
        anim->control->loadAnimControl(MCString(anim->endControlFile), false);
        // Positions start at 0, so a control of length 2000 is put at 1999, its last one.
        anim->control->setPos(anim->control->getLength() - 1);
    }
}

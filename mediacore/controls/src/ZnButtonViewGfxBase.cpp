/*
 * Turns mouse, key, tooltip and time messages into ZnButtonModel commands, and the model command
 * ids it accepts into view notifications and sounds. cbThis receives the messages and passes
 * presses, enter and leave on through toModel; executeCommand works the other way and reports
 * through send(). Sounds run through the shared globalZnButtonViewTooltipControl, so one view can
 * end the sound of another. Two states last between messages: captured, from press to release, and
 * waitArmed, until the wait sound starts or is switched off.
 */
#include <mediacore/ZnButtonViewGfxBase.h>

#include <mediacore/ButtonKeys.h>
#include <mediacore/ControlMessages.h>
#include <mediacore/DisplayNotify.h>
#include <mediacore/RootMessages.h>
#include <mediacore/ZnButtonViewNotify.h>
#include <mediacore/ZnButtonViewTooltipControl.h>

#include <appshell/MyWinNotify.h>
#include <corelib/RCallback.h>
#include <platform/Clock.h>

namespace {

// Tells a generated text from a real one. On an empty text setTooltipSeq("a.seq") writes "*a.seq",
// which a later setTooltipSnd may replace, while a text such as "Open door" stays.
bool isPlayedTooltip(MString const& text)
{
    return text.strLen() == 0 || text.getChr(0) == '*';
}

} // namespace

ZnButtonViewGfxBase::ZnButtonViewGfxBase()
{
    getProducer().addCallback(
        RMemberCallback<ZnButtonViewGfxBase>::create(this, &ZnButtonViewGfxBase::cbThis, nullptr, 10, 0, -1));
}

ZnButtonViewGfxBase::~ZnButtonViewGfxBase()
{
    if (captured)
        createMessageReleaseCapture(this);
}

void ZnButtonViewGfxBase::setFlags(uint32_t flags)
{
    // The base call comes first because it refreshes the press-out permission from the model. The
    // model then keeps kLeaveToPressedOut only if this view has that phase or a flag naming a
    // substitute, so phases should be marked with setPhasePresent before this call.
    ZnButtonViewBase::setFlags(flags);
    ZnButtonModel* model = getModel();
    if (!model || !pressOutAllowed())
        return;
    const bool hasPressedOut = phasePresent[ZnButtonModel::kPressedOut]
                               || (flags & (kPressedOutAsPressed | kPressedOutAsNormal)) != 0;
    const uint32_t modelFlags = model->getFlags();
    model->setFlags(hasPressedOut ? modelFlags | ZnButtonModel::kLeaveToPressedOut
                                  : modelFlags & ~ZnButtonModel::kLeaveToPressedOut);
}

bool ZnButtonViewGfxBase::executeCommand(Command* command)
{
    if (!command)
        return false;
    const MSPoint at = getMousePos();
    switch (command->getId()) {
    case ZnButtonModel::kCmdWentDown: {
        send(kMsgViewWentDown, -1, at.x, at.y);
        ZnButtonViewTooltipControl& control = *globalZnButtonViewTooltipControl;
        // A click sequence takes precedence over a click sound. It runs as a tooltip with
        // interrupt set and so cuts off a playing tooltip, while the click sound has a slot of its
        // own.
        if (clickSequence.strLen() > 0)
            control.playTooltip(clickSequence, true);
        else if (clickSound.strLen() > 0)
            control.playClickSnd(clickSound);
        return true;
    }
    case ZnButtonModel::kCmdClicked:
        send(kMsgViewClicked, -1, at.x, at.y);
        return true;
    case ZnButtonModel::kCmdShowPhase:
        send(kMsgViewShowPhase, command->getIntParam(0), 0, 0);
        return true;
    default:
        return false;
    }
}

// Finds the nearest phase the view has. With kPressedOut and kPressed missing and
// kPressedOutAsPressed set, the walk goes from kPressedOut to kPressed to kOver and stops there if
// kOver is present. With neither flag kPressedOut goes straight to kOver. Negative or too large
// values give kNormal, and so does the end of the chain, even if kNormal was not marked present.
int32_t ZnButtonViewGfxBase::getPhaseIdx(int32_t phase) const
{
    // Every step moves down the chain towards 0, so the walk ends.
    while (phase > 0 && phase < static_cast<int32_t>(phasePresent.size()) && !phasePresent[phase]) {
        switch (phase) {
        case ZnButtonModel::kPressedOut:
            phase = (getFlags() & kPressedOutAsPressed) ? ZnButtonModel::kPressed
                    : (getFlags() & kPressedOutAsNormal) ? ZnButtonModel::kNormal
                                                          : ZnButtonModel::kOver;
            break;
        case ZnButtonModel::kPressed:
            phase = ZnButtonModel::kOver;
            break;
        default:
            phase = ZnButtonModel::kNormal;
            break;
        }
    }
    return phase > 0 && phase < static_cast<int32_t>(phasePresent.size()) ? phase : ZnButtonModel::kNormal;
}

void ZnButtonViewGfxBase::setTooltipLayer(RLayer* layer, uint8_t options)
{
    tooltipLayer = layer;
    tooltipOptions = options;
}

void ZnButtonViewGfxBase::setTooltipSeq(MCString const& name)
{
    tooltipSequence = name;
    if (isPlayedTooltip(tooltipText))
        tooltipText.printf("*%s", tooltipSequence.getStr());
}

void ZnButtonViewGfxBase::setTooltipSnd(MCString const& name)
{
    tooltipSound = name;
    if (isPlayedTooltip(tooltipText))
        tooltipText.printf("*%s", tooltipSound.getStr());
}

void ZnButtonViewGfxBase::setWaitSnd(MCString const& name, int32_t delay, bool loop)
{
    waitSound = name;
    waitDelay = delay;
    waitLoop = loop;
}

void ZnButtonViewGfxBase::setEnterLeaveTexts(MCString const& enter, MCString const& leave)
{
    enterText = enter;
    leaveText = leave;
}

void ZnButtonViewGfxBase::setKey(MCString const& text)
{
    keyCode = parseKeyString(text);
}

void ZnButtonViewGfxBase::setHighlight(bool on)
{
    toModel(on ? ZnButtonModel::kCmdEnter : ZnButtonModel::kCmdLeave);
}

void ZnButtonViewGfxBase::enableWaitSnd(bool on)
{
    // A pending delay is dropped before anything else is decided, so switching on again restarts
    // the wait.
    waitArmed = false;
    if (!on) {
        globalZnButtonViewTooltipControl->playWaitSnd(MCString(""), false);
        return;
    }
    if (waitSound.strLen() <= 0)
        return;
    if (waitDelay == 0) {
        globalZnButtonViewTooltipControl->playWaitSnd(waitSound, waitLoop);
        return;
    }
    waitArmed = true;
    waitStart = static_cast<int32_t>(GetTickCount());
}

void ZnButtonViewGfxBase::setPhasePresent(int32_t phase, bool present)
{
    if (phase >= 0 && phase < static_cast<int32_t>(phasePresent.size()))
        phasePresent[phase] = present;
}

void ZnButtonViewGfxBase::toModel(int32_t id)
{
    ZnButtonModel* model = getModel();
    if (!model)
        return;
    PRBasic<Command> command = new Command;
    command->setId(id);
    model->executeCommand(command);
}

bool ZnButtonViewGfxBase::modelEnabled() const
{
    return getModel() && getModel()->isEnabled();
}

void ZnButtonViewGfxBase::send(uint32_t id, int32_t value, int32_t x, int32_t y)
{
    int32_t result = 0;
    getProducer().sendCallback(result, id, new ZnButtonViewNotify(this, value, x, y));
}

void ZnButtonViewGfxBase::onPress(RBasic* param)
{
    if (auto* mouse = static_cast<MouseNotify*>(param))
        setMousePos(MSPoint(mouse->x, mouse->y));
    // Capture is requested only for an enabled model, but the command is sent either way. captured
    // remembers the request, so that onRelease and the destructor release only what this view has
    // taken.
    if (modelEnabled()) {
        createMessageSetCapture(this, this);
        captured = true;
    }
    toModel(ZnButtonModel::kCmdDown);
}

void ZnButtonViewGfxBase::onRelease(RBasic* param)
{
    if (auto* mouse = static_cast<MouseNotify*>(param))
        setMousePos(MSPoint(mouse->x, mouse->y));
    if (captured) {
        createMessageReleaseCapture(this);
        captured = false;
    }
    toModel(ZnButtonModel::kCmdUp);
}

bool ZnButtonViewGfxBase::answerTooltip(RBasic* param)
{
    auto* ask = static_cast<ToolTipNotify*>(param);
    if (!ask || !tooltipsOn || (!modelEnabled() && (getFlags() & kTooltipsOnlyEnabled)))
        return false;
    if (tooltipLayer) {
        // The address gives views that are alive at the same time different texts; what is shown
        // comes from the layer in ask->object.
        ask->text.printf("%p", static_cast<void*>(this));
        ask->object = static_cast<RLayer*>(tooltipLayer);
        ask->value = tooltipOptions;
    } else if (tooltipText.strLen() > 0) {
        ask->text = tooltipText;
    }
    // With neither layer nor text the question still counts as answered, and ask->text stays as
    // the asker left it.
    return true;
}

void ZnButtonViewGfxBase::onTime(RBasic* param)
{
    if (!waitArmed)
        return;
    const int32_t now = param ? static_cast<TimeNotify*>(param)->time1 : static_cast<int32_t>(GetTickCount());
    // The unsigned subtraction keeps the elapsed time right where the signed tick count wraps:
    // from 0x7FFFFFF0 to 0x80000010 it gives 32. The comparison is strict, so a delay of 500 is
    // over at 501 ms.
    if (static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(waitStart)) > waitDelay) {
        waitArmed = false;
        globalZnButtonViewTooltipControl->playWaitSnd(waitSound, waitLoop);
    }
}

bool ZnButtonViewGfxBase::cbThis(int32_t& result, uint32_t id, RBasic* param, void*)
{
    const bool ignoreInput = (getFlags() & kIgnoreInput) != 0;
    switch (id) {
    case kMsgLButtonDown:
    case kMsgLButtonUp:
        if (ignoreInput)
            return false;
        if (id == kMsgLButtonDown)
            onPress(param);
        else
            onRelease(param);
        result = 0;
        return true;
    case kMsgMouseEnter:
    case kMsgMouseLeave:
        // Enter and leave reach the model even if it is disabled or kIgnoreInput is set; only the
        // texts need an enabled model. Returning false leaves the message open to other callbacks.
        toModel(id == kMsgMouseEnter ? ZnButtonModel::kCmdEnter : ZnButtonModel::kCmdLeave);
        if (modelEnabled()) {
            ZnButtonViewTooltipControl& control = *globalZnButtonViewTooltipControl;
            if (id == kMsgMouseEnter)
                control.setEnterText(enterText);
            else
                control.setLeaveText(leaveText);
        }
        result = 0;
        return false;
    case kMsgKeyDown: {
        const auto* key = static_cast<KeyNotify*>(param);
        if (ignoreInput || !key || keyCode == 0 || key->code != keyCode || !modelEnabled())
            return false;
        // The shortcut replays a complete click with enter and leave around it, since the pointer
        // need not be over the view.
        for (int32_t command : {ZnButtonModel::kCmdEnter, ZnButtonModel::kCmdDown, ZnButtonModel::kCmdUp,
                                ZnButtonModel::kCmdLeave})
            toModel(command);
        result = 0;
        return true;
    }
    case kMsgClickQuery:
        result = modelEnabled() && !ignoreInput ? 1 : 0;
        return true;
    case kMsgToolTipQuestion:
        if (!answerTooltip(param))
            return false;
        result = 1;
        return true;
    case kMsgToolTipShown:
        // The sequence wins if both are set. playTooltip goes by the file ending, so it takes
        // either kind of name.
        if (tooltipSequence.strLen() > 0)
            globalZnButtonViewTooltipControl->playTooltip(tooltipSequence, true);
        else if (tooltipSound.strLen() > 0)
            globalZnButtonViewTooltipControl->playTooltip(tooltipSound, true);
        return false;
    case kMsgToolTipHidden:
        globalZnButtonViewTooltipControl->stopTooltip();
        return false;
    case kMsgTime:
        onTime(param);
        return false;
    default:
        return false;
    }
}

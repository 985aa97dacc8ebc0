/*
 * Decides when a button goes down or is clicked and reports it through commands, without drawing
 * anything. executeCommand takes pointer and time commands, setState moves between the states, and
 * setPhase announces the look that belongs to each. Flags choose which change of state sends
 * kCmdWentDown or kCmdClicked. While disabled, enter, leave and time still move the state but no
 * command goes out; setEnable shows the phase reached once the button is enabled again.
 */
#include <mediacore/ZnButtonModel.h>

#include <platform/Clock.h>

ZnButtonModel::ZnButtonModel()
{
    setFlags(kDefaultFlags);
    setState(kNormal);
}

void ZnButtonModel::sendCommand(int32_t id)
{
    if (!m_enabled)
        return;
    PRBasic<Command> command = new Command;
    command->setId(id);
    changeSendCommand(command);
}

void ZnButtonModel::sendIf(uint32_t flag, int32_t id)
{
    if (has(flag))
        sendCommand(id);
}

void ZnButtonModel::sendFirstOf(uint32_t flag, int32_t id, uint32_t otherFlag, int32_t otherId)
{
    if (has(flag))
        sendCommand(id);
    else
        sendIf(otherFlag, otherId);
}

void ZnButtonModel::setPhase(int32_t phase, bool force)
{
    if (!force && phase == m_phase)
        return;
    int32_t old = m_phase;
    m_phase = phase;
    // Old and new are equal only in a forced call, which setEnable makes. Disabling in kOver
    // reports kOver to kPhaseDisabled and then puts kOver back into m_phase; enabling finds kOver
    // twice and reports kPhaseDisabled to kOver.
    if (old == phase)
        old = kPhaseDisabled;
    if (!m_enabled && phase != kPhaseDisabled)
        return;
    changeSetFlag(1);
    PRBasic<Command> changed = new Command;
    changed->setId(kCmdPhaseChanged);
    changed->setIntParam(0, old);
    changed->setIntParam(1, phase);
    // Sent directly, since sendCommand drops everything while disabled and the change to
    // kPhaseDisabled must still get out.
    changeSendCommand(changed);
    PRBasic<Command> show = new Command;
    show->setId(kCmdShowPhase);
    show->setIntParam(0, phase);
    changeSendCommand(show);
    if (phase == kPhaseDisabled)
        m_phase = old;
}

void ZnButtonModel::setState(int32_t state)
{
    if (state == m_state)
        return;
    const int32_t old = m_state;
    m_state = state;
    switch (state) {
    case kNormal:
        // The phase commands go out before the click or down command. sendFirstOf sends at most
        // one: with both release flags set, ending a press in kNormal sends kCmdClicked, while
        // ending it in kOver sends kCmdWentDown.
        setPhase(kNormal, false);
        if (old == kPressed || old == kLatchedOver || old == kLatchedOut)
            sendFirstOf(kClickOnRelease, kCmdClicked, kDownOnRelease, kCmdWentDown);
        if (old == kPressedOut)
            sendIf(kClickOnPressedOutEnd, kCmdClicked);
        break;
    case kOver:
        setPhase(kOver, false);
        if (old == kPressed || old == kLatchedOver)
            sendFirstOf(kDownOnRelease, kCmdWentDown, kClickOnRelease, kCmdClicked);
        if (old == kPressedOut)
            sendIf(kClickOnPressedOutEnd, kCmdClicked);
        break;
    case kPressed:
        setPhase(kPressed, false);
        if (old == kNormal || old == kOver)
            sendIf(kDownOnPress, kCmdWentDown);
        else if (old == kPressedOut)
            sendIf(kDownOnReenter, kCmdWentDown);
        break;
    case kPressedOut:
        setPhase(kPressedOut, false);
        if (old == kPressed)
            sendIf(kClickOnPressedOut, kCmdClicked);
        break;
    case kLatchedOver:
    case kLatchedOut:
        setPhase(state == kLatchedOver ? kPressed : kPressedOut, false);
        // The timer starts only when a press turns into a latch. Moving between kLatchedOver and
        // kLatchedOut fails this test, so the running deadline stays.
        if (old == (state == kLatchedOver ? kPressed : kPressedOut) && has(kLatch)) {
            m_releaseTime = GetTickCount() + static_cast<uint32_t>(m_pressedTime);
            m_releasePending = true;
        }
        break;
    default:
        break;
    }
}

// States other than the two pressed ones come back unchanged, which makes the following setState
// do nothing.
int32_t ZnButtonModel::releasedState(int32_t state) const
{
    if (state == kPressed)
        return has(kLatch) ? kLatchedOver : kOver;
    if (state == kPressedOut)
        return has(kLatch) ? kLatchedOut : kNormal;
    return state;
}

void ZnButtonModel::onLeave()
{
    // Enters are counted, so after two of them the first leave changes nothing. The count is held
    // at 0 when leaves outnumber enters.
    if (--m_enterCount > 0)
        return;
    m_enterCount = 0;
    // kToggle acts as if both leave flags were set, so a toggled button goes to kPressedOut and
    // stays down.
    const bool changes = has(kLeaveChangesState) || has(kToggle);
    const bool toPressedOut = has(kLeaveToPressedOut) || has(kToggle);
    switch (m_state) {
    case kOver:
        setState(kNormal);
        break;
    case kPressed:
        if (changes)
            setState(toPressedOut ? kPressedOut : kNormal);
        break;
    case kLatchedOver:
        setState(kLatchedOut);
        break;
    default:
        break;
    }
}

bool ZnButtonModel::executeCommand(Command* command)
{
    switch (command->getId()) {
    case kCmdEnter:
        if (++m_enterCount == 1) {
            if (m_state == kNormal)
                setState(kOver);
            else if (m_state == kPressedOut)
                setState(kPressed);
            else if (m_state == kLatchedOut)
                setState(kLatchedOver);
        }
        return true;
    case kCmdLeave:
        onLeave();
        return true;
    case kCmdDown:
        if (!m_enabled)
            return true;
        // A down command can arrive without an enter. With kLeaveToPressedOut and no
        // kDownOnRelease it leads to kPressedOut, as if the pointer had already left.
        if (m_state == kNormal)
            setState(has(kLeaveToPressedOut) && !has(kDownOnRelease) ? kPressedOut : kPressed);
        else if (m_state == kOver)
            setState(kPressed);
        else if (has(kToggle))
            setState(releasedState(m_state));
        return true;
    case kCmdUp:
        if (!has(kToggle))
            setState(releasedState(m_state));
        return true;
    case kCmdTime: {
        const auto now = static_cast<uint32_t>(command->getIntParam(0));
        // The signed difference holds across a wrap of the tick counter: with a deadline of 5, a
        // time of 0xFFFFFFFE gives -7 and waits, while 5 gives 0 and ends the latch.
        if (m_releasePending && static_cast<int32_t>(now - m_releaseTime) >= 0 && has(kLatch)) {
            if (m_state == kLatchedOver || m_state == kLatchedOut) {
                m_releasePending = false;
                setState(m_state == kLatchedOver ? kOver : kNormal);
            }
        }
        return true;
    }
    default:
        return false;
    }
}

void ZnButtonModel::setEnable(bool enable)
{
    if (enable == m_enabled)
        return;
    // Must change before setPhase, which tests it to decide whether a phase may be announced.
    m_enabled = enable;
    if (enable)
        setPhase(m_phase, true);
    else
        setPhase(kPhaseDisabled, true);
}

void ZnButtonModel::setPressedTime(int32_t ms)
{
    // Moves a running deadline by the difference: going from 200 to 300 turns 1200 into 1300. A
    // shorter time works too, as the unsigned sum wraps.
    if (m_releasePending)
        m_releaseTime += static_cast<uint32_t>(ms - m_pressedTime);
    m_pressedTime = ms;
}

void ZnButtonModel::setPressed(bool pressed)
{
    // Presses without moving the pointer: from kNormal, where it is outside, the pressed state is
    // kPressedOut, and from kOver it is kPressed. Releasing goes back the same way without
    // starting a latch, and setState sends its commands as for a mouse press.
    if (pressed) {
        if (m_state == kNormal)
            setState(kPressedOut);
        else if (m_state == kOver)
            setState(kPressed);
        else if (m_state == kLatchedOut)
            setState(kLatchedOver);
    } else {
        if (m_state == kLatchedOver)
            setState(kLatchedOut);
        else if (m_state == kPressed)
            setState(kOver);
        else if (m_state == kPressedOut)
            setState(kNormal);
    }
}

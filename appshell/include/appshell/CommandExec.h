// A CommandExec runs a command over time and announces start, progress and
// end on the command's own producer. While it runs it holds a reference on
// itself, so it lives at least from started() to finished().
// It belongs to the thread that runs the idle step.
#pragma once

#include <appshell/Command.h>

#include <corelib/Link.h>
#include <corelib/RBasic.h>

#include <cstdint>

constexpr uint32_t kMsgCommandFinished = 0x40102700;
constexpr uint32_t kMsgCommandStarted = 0x40102701;
constexpr uint32_t kMsgCommandProgress = 0x40102702;

class CommandExec : public RBasic, public Linkable {
public:
    explicit CommandExec(Command* command) : m_command(command) {}
    // The command is released, then the links are cut.
    ~CommandExec() override = default;

    // Starts the work; what it means is the subclass's.
    virtual bool run() = 0;
    virtual bool action(int32_t) { return false; }

    Command* getCommand() const { return m_command; }
    bool isRunning() const { return m_running; }

protected:
    // Only when not running: holds itself, sets running, sends
    // kMsgCommandStarted.
    void started();
    // Sends kMsgCommandProgress, at any time.
    void progress();
    // Only when running: clears running, sends kMsgCommandFinished, then
    // drops the reference of started() (which may delete this object).
    void finished();

private:
    void notify(uint32_t message);

    PRBasic<Command> m_command;
    bool m_running = false;
};

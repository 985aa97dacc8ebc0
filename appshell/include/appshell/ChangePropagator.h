// A ChangePropagator records what changed in a model for one view: numbered
// flags, a queue of ChangeEvents and a request to redraw everything. The
// model only records; the view reads the state when it chooses and calls
// updateDone() once it has caught up. While a redraw is requested, further
// flags and setChanged() are not recorded (events still queue).
// Propagators belong to the thread that runs the idle step.
#pragma once

#include <appshell/Command.h>

#include <corelib/CBProducer.h>
#include <corelib/RBasic.h>

#include <cstdint>
#include <vector>

class ModelBase;

class ChangeEvent : public RBasic {
public:
    static constexpr int32_t kCID = 0x2400;

    explicit ChangeEvent(ModelBase* source) : m_source(source) {}
    int32_t getCID() const override { return kCID; }

    // The model that raised the event; not referenced.
    ModelBase* getSource() const { return m_source; }

private:
    ModelBase* m_source;
};

// A command a model sends to its views; it holds the command.
class ChangeEventCommand : public ChangeEvent {
public:
    static constexpr int32_t kCID = 0x2401;

    ChangeEventCommand(ModelBase* source, Command* command) : ChangeEvent(source), m_command(command) {}
    int32_t getCID() const override { return kCID; }

    Command* getCommand() const { return m_command; }
    CBProducer& getProducer() { return m_producer; }

private:
    CBProducer m_producer;
    PRBasic<Command> m_command;
};

class ChangePropagator : public RBasic {
public:
    ChangePropagator() = default;
    ChangePropagator(ChangePropagator const&) = delete;
    ChangePropagator& operator=(ChangePropagator const&) = delete;
    ~ChangePropagator() override { clearAllEvents(); }

    void setChanged();
    // Unless a redraw is already requested: changed and redraw set, flags and
    // events dropped.
    void requestRedraw();
    bool isRedraw() const { return m_redraw; }
    bool isChanged() const { return m_changed; }
    // Back to idle: both states cleared, flags and waiting events dropped.
    void updateDone();

    // Stored only; nothing limits the queue by it.
    void setMaxMessages(int32_t limit) { m_maxMessages = limit; }
    int32_t getMaxMessages() const { return m_maxMessages; }

    // Flags are numbered from 0; negative numbers are ignored. setFlag is
    // ignored during a redraw, clearFlag is not and leaves changed alone.
    void setFlag(int32_t n);
    void clearFlag(int32_t n);
    // False at or above the flag count.
    bool testFlag(int32_t n) const;
    // Every flag cleared; the flag count stays.
    void clearAllFlags();
    // One above the highest flag number ever set or cleared.
    int32_t getFlagCount() const { return m_flagCount; }

    // Queues the event behind the waiting ones with a reference of its own and
    // sets changed, whatever the redraw state.
    void addEvent(ChangeEvent* event);
    // The oldest waiting event, or null. The queue's reference is dropped
    // without deleting the event: the caller must hold it (a PRBasic) at once.
    ChangeEvent* retrieveEvent();
    // Releases every waiting event.
    void clearAllEvents();
    int32_t getEventCount() const { return static_cast<int32_t>(m_events.size() - m_eventStart); }

private:
    // Makes flag n addressable: the count rises to n + 1, new words are 0.
    void growFlags(int32_t n);

    bool m_changed = false;
    bool m_redraw = false;
    int32_t m_maxMessages = -1;
    int32_t m_flagCount = 0;
    // Flag n lies in word n / 32 at bit 31 - n % 32; the store grows in steps
    // of 128 flags.
    std::vector<uint32_t> m_flagWords;
    // Each waiting event holds one reference; the oldest is at m_eventStart.
    std::vector<ChangeEvent*> m_events;
    size_t m_eventStart = 0;
};

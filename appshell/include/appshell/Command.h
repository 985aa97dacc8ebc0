// A Command is the engine's unit of request: an id, a user word and two
// growable lists of typed values, the parameters and the results. The caller
// builds it, holds it in a PRBasic, hands the raw pointer to a Commandable's
// executeCommand and reads the results afterwards. Listeners of a command
// that runs over time (CommandExec) attach to its own producer.
// Commands belong to the thread that runs the idle step.
#pragma once

#include <corelib/CBProducer.h>
#include <corelib/MString.h>
#include <corelib/RBasic.h>

#include <cstdint>
#include <memory>
#include <vector>

// One typed value of a command's list; each value type has its own kind below.
class CommandParameter {
public:
    static constexpr int32_t kVoid = 0;
    static constexpr int32_t kLong = 1;
    static constexpr int32_t kBool = 2;
    static constexpr int32_t kDouble = 3;
    static constexpr int32_t kString = 4;
    static constexpr int32_t kObject = 5;

    explicit CommandParameter(int32_t type) : m_type(type) {}
    virtual ~CommandParameter() = default;
    CommandParameter(CommandParameter const&) = delete;
    CommandParameter& operator=(CommandParameter const&) = delete;

    int32_t getType() const { return m_type; }

private:
    int32_t m_type;
};

template <class T, int32_t Type>
class TypedCommandParameter : public CommandParameter {
public:
    static constexpr int32_t kType = Type;
    explicit TypedCommandParameter(T value) : CommandParameter(Type), m_value(std::move(value)) {}
    T const& getValue() const { return m_value; }

private:
    T m_value;
};

using CommandParameterLong = TypedCommandParameter<int32_t, CommandParameter::kLong>;
using CommandParameterBool = TypedCommandParameter<bool, CommandParameter::kBool>;
using CommandParameterDouble = TypedCommandParameter<double, CommandParameter::kDouble>;
using CommandParameterString = TypedCommandParameter<MString, CommandParameter::kString>;
// Holds one reference on the object for as long as the slot keeps it.
using CommandParameterObject = TypedCommandParameter<PRBasic<RBasic>, CommandParameter::kObject>;

// A list of value slots. It grows only when an index at or beyond the count
// is set (capacity in steps of 4, new slots empty) and never shrinks.
// Every getter checks the slot: an index outside the list, an empty slot or
// a slot of another type answers the neutral value (0, false, 0.0, an empty
// text, null).
class CommandValues {
public:
    int32_t count() const { return static_cast<int32_t>(m_slots.size()); }
    int32_t type(int32_t i) const;

    int32_t getInt(int32_t i) const;
    bool getBool(int32_t i) const;
    double getDouble(int32_t i) const;
    MString getStr(int32_t i) const;
    RBasic* getPtr(int32_t i) const;

    // Each destroys the old value of slot i first; a negative index is ignored.
    void setVoid(int32_t i);
    void set(int32_t i, std::unique_ptr<CommandParameter> value);

private:
    template <class Kind>
    Kind const* slotOf(int32_t i) const;

    std::vector<std::unique_ptr<CommandParameter>> m_slots;
};

// Scratch values a caller may attach to a command; the command itself never
// reads or changes them.
struct CommandRecord {
    bool flag = false;
    double value = 0.0;
    double scale = 1.0;
    MString text;
};

class Command : public RBasic {
public:
    static constexpr int32_t kCID = 0x1027;

    Command() = default;
    Command(Command const&) = delete;
    Command& operator=(Command const&) = delete;
    // The value lists are declared after the producer, so the slots are
    // emptied (objects released) before the producer goes.
    ~Command() override = default;

    int32_t getCID() const override { return kCID; }

    CBProducer& getProducer() { return m_producer; }

    int32_t getId() const { return m_id; }
    void setId(int32_t id) { m_id = id; }
    int32_t getUserData() const { return m_userData; }
    void setUserData(int32_t data) { m_userData = data; }

    int32_t getNumParams() const { return m_params.count(); }
    int32_t getParamType(int32_t i) const { return m_params.type(i); }
    int32_t getIntParam(int32_t i) const { return m_params.getInt(i); }
    bool getBoolParam(int32_t i) const { return m_params.getBool(i); }
    double getDoubleParam(int32_t i) const { return m_params.getDouble(i); }
    MString getStrParam(int32_t i) const { return m_params.getStr(i); }
    // The object without a new reference.
    RBasic* getPtrParam(int32_t i) const { return m_params.getPtr(i); }

    void setVoidParam(int32_t i) { m_params.setVoid(i); }
    void setIntParam(int32_t i, int32_t value);
    void setBoolParam(int32_t i, bool value);
    void setDoubleParam(int32_t i, double value);
    void setStrParam(int32_t i, MCString const& value);
    void setPtrParam(int32_t i, RBasic* value);

    int32_t getNumResults() const { return m_results.count(); }
    int32_t getResultType(int32_t i) const { return m_results.type(i); }
    int32_t getIntResult(int32_t i) const { return m_results.getInt(i); }
    bool getBoolResult(int32_t i) const { return m_results.getBool(i); }
    double getDoubleResult(int32_t i) const { return m_results.getDouble(i); }
    MString getStrResult(int32_t i) const { return m_results.getStr(i); }
    RBasic* getPtrResult(int32_t i) const { return m_results.getPtr(i); }

    void setVoidResult(int32_t i) { m_results.setVoid(i); }
    void setIntResult(int32_t i, int32_t value);
    void setBoolResult(int32_t i, bool value);
    void setDoubleResult(int32_t i, double value);
    void setStrResult(int32_t i, MCString const& value);
    void setPtrResult(int32_t i, RBasic* value);

    CommandRecord record1;
    CommandRecord record2;

private:
    CBProducer m_producer;
    int32_t m_id = 0;
    CommandValues m_params;
    CommandValues m_results;
    int32_t m_userData = 0;
};

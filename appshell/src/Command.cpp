/*
 * Stores a command's parameters and results as two arrays of typed slots, reached by position.
 * Setters wrap the value in the matching parameter class and pass it to set, which enlarges the
 * array as needed; getters go through slotOf and answer a zero value when the slot is missing,
 * empty or of another type. Nothing is converted, so a reader must ask for the type that was
 * written.
 */
#include <appshell/Command.h>

#include <algorithm>

namespace {

constexpr size_t kSlotStep = 4;

} // namespace

template <class Kind>
Kind const* CommandValues::slotOf(int32_t i) const
{
    if (i < 0 || i >= count() || !m_slots[static_cast<size_t>(i)])
        return nullptr;
    CommandParameter const* slot = m_slots[static_cast<size_t>(i)].get();
    // The type tag is compared first because the cast itself checks nothing; getInt on a slot
    // holding a double therefore gives 0.
    return slot->getType() == Kind::kType ? static_cast<Kind const*>(slot) : nullptr;
}

int32_t CommandValues::type(int32_t i) const
{
    if (i < 0 || i >= count() || !m_slots[static_cast<size_t>(i)])
        return CommandParameter::kVoid;
    return m_slots[static_cast<size_t>(i)]->getType();
}

int32_t CommandValues::getInt(int32_t i) const
{
    auto const* slot = slotOf<CommandParameterLong>(i);
    return slot ? slot->getValue() : 0;
}

bool CommandValues::getBool(int32_t i) const
{
    auto const* slot = slotOf<CommandParameterBool>(i);
    return slot ? slot->getValue() : false;
}

double CommandValues::getDouble(int32_t i) const
{
    auto const* slot = slotOf<CommandParameterDouble>(i);
    return slot ? slot->getValue() : 0.0;
}

MString CommandValues::getStr(int32_t i) const
{
    auto const* slot = slotOf<CommandParameterString>(i);
    return slot ? slot->getValue() : MString();
}

RBasic* CommandValues::getPtr(int32_t i) const
{
    auto const* slot = slotOf<CommandParameterObject>(i);
    // The caller gets no reference of its own; the slot's may be the last one, so replacing the
    // slot can end the object.
    return slot ? static_cast<RBasic*>(slot->getValue()) : nullptr;
}

// Empties the slot, but a position past the end still lengthens the array.
void CommandValues::setVoid(int32_t i)
{
    set(i, nullptr);
}

void CommandValues::set(int32_t i, std::unique_ptr<CommandParameter> value)
{
    if (i < 0)
        return;
    auto index = static_cast<size_t>(i);
    if (index >= m_slots.size()) {
        // Room is reserved in steps of 4 while the size stays exact: index 5 reserves 8 slots and
        // makes the size 6.
        size_t wanted = (index + kSlotStep) / kSlotStep * kSlotStep;
        m_slots.reserve(std::max(wanted, m_slots.capacity()));
        m_slots.resize(index + 1);
    }
    // The old value goes first, as a separate step: releasing an object may
    // run code that reads this command.
    m_slots[index].reset();
    // Indexed afresh, since code run by the reset may have enlarged the array and moved the slots.
    m_slots[index] = std::move(value);
}

void Command::setIntParam(int32_t i, int32_t value)
{
    m_params.set(i, std::make_unique<CommandParameterLong>(value));
}

void Command::setBoolParam(int32_t i, bool value)
{
    m_params.set(i, std::make_unique<CommandParameterBool>(value));
}

void Command::setDoubleParam(int32_t i, double value)
{
    m_params.set(i, std::make_unique<CommandParameterDouble>(value));
}

void Command::setStrParam(int32_t i, MCString const& value)
{
    m_params.set(i, std::make_unique<CommandParameterString>(MString(value)));
}

void Command::setPtrParam(int32_t i, RBasic* value)
{
    m_params.set(i, std::make_unique<CommandParameterObject>(PRBasic<RBasic>(value)));
}

void Command::setIntResult(int32_t i, int32_t value)
{
    m_results.set(i, std::make_unique<CommandParameterLong>(value));
}

void Command::setBoolResult(int32_t i, bool value)
{
    m_results.set(i, std::make_unique<CommandParameterBool>(value));
}

void Command::setDoubleResult(int32_t i, double value)
{
    m_results.set(i, std::make_unique<CommandParameterDouble>(value));
}

void Command::setStrResult(int32_t i, MCString const& value)
{
    m_results.set(i, std::make_unique<CommandParameterString>(MString(value)));
}

void Command::setPtrResult(int32_t i, RBasic* value)
{
    m_results.set(i, std::make_unique<CommandParameterObject>(PRBasic<RBasic>(value)));
}

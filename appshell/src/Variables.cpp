/*
 * Holds the program's named variables in three trees, plain, persistent and local, whose keys are
 * compared without regard to case. Reading and assigning by name go through getVariableReference,
 * which searches the trees in a fixed order, while creating a variable names its storage
 * explicitly. The listing functions walk the trees in the order given by walkVariables and turn
 * them into text.
 */
#include <appshell/Variables.h>

#include "VariableWalk.h"

#include <corelib/MCharset.h>

#include <platform/MessageBox.h>

// Null before init and after deinit; a second init puts a new, empty set in place of the old one.
PRBasic<Variables> globalVariables;

namespace {

constexpr short kIdentifierSet = 18;

} // namespace

ZnVariable::ZnVariable(MCString const& name, uint8_t type) : name(name), type(type)
{
    setString(name);
}

void Variables::init()
{
    globalVariables = new Variables;
}

void Variables::deinit()
{
    globalVariables = nullptr;
}

HashTree* Variables::storage(int32_t number)
{
    switch (number) {
    case kPlain:
        return &plain;
    case kPersistent:
        return &persistent;
    case kLocal:
        return &local;
    default:
        return nullptr;
    }
}

ZnVariable* Variables::getVariableReference(MCString const& name)
{
    // A local variable hides a plain one of the same name, and a plain one hides a persistent one.
    for (HashTree* tree : {storage(kLocal), storage(kPlain), storage(kPersistent)}) {
        // The caller gets a plain pointer that holds no reference, so it shouldn't be kept across
        // clearLocals, clearAll or a new create of the same name.
        if (PRBasic<HashTreeElem> found = tree->findkeyci(name))
            return static_cast<ZnVariable*>(static_cast<HashTreeElem*>(found));
    }
    return nullptr;
}

int32_t Variables::getVariableValueInt(MCString const& name)
{
    ZnVariable* variable = getVariableReference(name);
    // A missing variable reads as 0, just like one that holds 0; getVariableType tells them apart
    // with -1.
    return variable ? variable->getValueInt() : 0;
}

MString Variables::getVariableValueStr(MCString const& name)
{
    ZnVariable* variable = getVariableReference(name);
    return variable ? variable->getValueStr() : MString();
}

int32_t Variables::getVariableType(MCString const& name)
{
    ZnVariable* variable = getVariableReference(name);
    return variable ? variable->getType() : -1;
}

// Assigns to an existing variable and never creates one; false means the name was found in none of
// the trees.
bool Variables::setVariableValue(MCString const& name, int32_t value)
{
    ZnVariable* variable = getVariableReference(name);
    if (!variable)
        return false;
    variable->setValue(value);
    return true;
}

bool Variables::setVariableValue(MCString const& name, MCString const& value)
{
    ZnVariable* variable = getVariableReference(name);
    if (!variable)
        return false;
    variable->setValue(value);
    return true;
}

ZnVariable* Variables::create(MCString const& name, int32_t number, uint8_t type)
{
    HashTree* tree = storage(number);
    if (!tree)
        return nullptr;
    // The tree can chain elements with equal keys, so the old variable is removed first to leave
    // one per name. Variables of that name in the other storages stay.
    tree->removekeyci(name);
    auto* variable = new ZnVariable(name, type);
    tree->addkey(variable);
    return variable;
}

ZnVariable* Variables::createVariableInt(MCString const& name, int32_t number, int32_t value)
{
    ZnVariable* variable = create(name, number, ZnVariable::kTypeInt);
    if (variable)
        variable->setValue(value);
    return variable;
}

ZnVariable* Variables::createVariableStr(MCString const& name, int32_t number, MCString const& value)
{
    ZnVariable* variable = create(name, number, ZnVariable::kTypeStr);
    if (variable)
        variable->setValue(value);
    return variable;
}

ZnVariable* Variables::getCreateVariableReferenceInt(MCString const& name, int32_t number, int32_t value)
{
    ZnVariable* variable = getVariableReference(name);
    // A variable found in any storage is returned as it is, with its own type and value; number
    // and value matter just for a new one.
    return variable ? variable : createVariableInt(name, number, value);
}

ZnVariable* Variables::getCreateVariableReferenceStr(MCString const& name, int32_t number, MCString const& value)
{
    ZnVariable* variable = getVariableReference(name);
    return variable ? variable : createVariableStr(name, number, value);
}

int32_t Variables::getStorageType(MCString const& name)
{
    MString key(name);
    MCharset const& identifier = MCharset::getSet(kIdentifierSet);
    // Characters outside the identifier set turn into underscores before the search, which the
    // other lookups here don't do.
    for (int32_t i = 0; i < key.strLen(); ++i)
        if (!identifier.isInSet(key.getChr(i)))
            key.setChr(i, '_');
    const bool inPersistent = persistent.findkeyci(key);
    const bool inPlain = plain.findkeyci(key);
    const bool inLocal = local.findkeyci(key);
    const int held = (inPersistent ? 1 : 0) + (inPlain ? 1 : 0) + (inLocal ? 1 : 0);
    if (held == 0)
        return kNowhere;
    if (held == 1)
        return inPersistent ? kPersistent : inPlain ? kPlain : kLocal;
    // A local over a persistent variable counts as local, the one a lookup finds. Other overlaps,
    // such as plain with local, are reported as ambiguous.
    if (held == 2 && inPersistent && inLocal)
        return kLocal;
    return kAmbiguous;
}

void Variables::clearLocals()
{
    local.removeAll();
}

void Variables::clearAll()
{
    persistent.removeAll();
    plain.removeAll();
    local.removeAll();
}

namespace {

// An integer gives a line like n = 5, a string one like s = "x" with quotes, so the text shows the
// type too.
void appendLine(MString& out, ZnVariable const* variable)
{
    out += variable->getName();
    if (variable->getType() == ZnVariable::kTypeInt)
        out.printapp(" = %d\n", variable->getValueInt());
    else
        out.printapp(" = \"%s\"\n", variable->getValueStr().getStr());
}

} // namespace

void Variables::getVariablesAsString(MString& out, ZnVariable* only)
{
    // A single variable is written without heading or indent.
    if (only) {
        appendLine(out, only);
        return;
    }
    struct Section {
        char const* heading;
        HashTree* tree;
    };
    const Section sections[] = {
        {"Persistente Variablen:\n", &persistent},
        {"Variablen:\n", &plain},
        {"Lokale Variablen:\n", &local},
    };
    for (Section const& section : sections) {
        // The heading is written for an empty tree too, so the listing has the same three sections
        // each time.
        out += section.heading;
        walkVariables(section.tree->getRoot(), [&](ZnVariable* variable) {
            out += "  ";
            appendLine(out, variable);
        });
    }
}

void Variables::dump()
{
    MString text;
    getVariablesAsString(text, nullptr);
    // The box is modal, so the caller goes on after it has been closed.
    MessageBox(nullptr, text.getStr(), "Globale Variablen DUMP", MB_OK);
}

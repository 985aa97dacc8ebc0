// Named variables, each holding a number or a text, in three storages:
// persistent variables (written to and read from a status file), plain
// variables, and local variables that can be dropped together. The
// process's store is globalVariables; the room framework keeps one more per
// save slot. A store belongs to the thread that runs the idle step.
//
// Status file: records of a type byte (0 number, 1 text), the name and a NUL,
// then for a number 4 bytes little-endian, for a text its characters and a
// NUL; after the last record one byte 0xFF. Records follow the persistent
// tree's walk: an element's first child subtree, the element, its same-key
// chain, its second child subtree.
#pragma once

#include <corelib/HashTree.h>
#include <corelib/IFile.h>
#include <corelib/MCString.h>
#include <corelib/MString.h>
#include <corelib/RBasic.h>

#include <cstdint>

class ZnVariable : public HashTreeElem {
public:
    static constexpr uint8_t kTypeInt = 0;
    static constexpr uint8_t kTypeStr = 1;

    // Keyed by the name without regard to case; the name keeps its case.
    ZnVariable(MCString const& name, uint8_t type);

    int32_t getValueInt() const { return value; }
    MString getValueStr() const { return text; }
    void setValue(int32_t newValue) { value = newValue; }
    void setValue(MCString const& newText) { text = newText; }
    MString getName() const { return name; }
    uint8_t getType() const { return type; }

private:
    MString name;
    uint8_t type;
    int32_t value = 0;
    MString text;
};

class Variables : public RBasic {
public:
    // Storage numbers.
    static constexpr int32_t kPlain = 0;
    static constexpr int32_t kPersistent = 1;
    static constexpr int32_t kLocal = 2;
    // getStorageType's answers besides the three storages.
    static constexpr int32_t kNowhere = -1;
    static constexpr int32_t kAmbiguous = -2;

    Variables() = default;
    Variables(Variables const&) = delete;
    Variables& operator=(Variables const&) = delete;

    // The process's store in globalVariables: created, and let go.
    static void init();
    static void deinit();

    // Stores the name (a logical Windows-form path) and reads that file
    // through globalFileManagement into the persistent storage; the answer
    // tells whether it was read. A "<name>.tmp" beside a file that was read
    // is what a broken-off flush left, and is removed. When the file is
    // missing, a complete "<name>.tmp" (one that ends with the end byte) is
    // the new state an older flush left between removing the old file and
    // renaming the new one: it is first put in place, then read. With
    // neither file complete the answer is false and nothing is read.
    bool setPersistencyFile(MCString const& name);
    MString const& getPersistencyFile() const { return persistencyFile; }

    // Reads records from the file's position into the persistent storage
    // until the end of the file or the end byte 0xFF: true. A record cut
    // short or a record of an unknown type: false, keeping what was read.
    bool read(IFile* file);
    // Writes the persistent storage to the persistency file through an
    // RSaveFile: complete under the name + ".tmp" in the same folder, then put
    // in place with the folder's replaceFile, so the old file stays whole
    // until the new one has taken its place (on disk it is flushed to the
    // disk first). Failures are reported only through EMSG.
    bool flush();
    // Writes the records of the persistent storage and the end byte.
    bool flush(IFile* file);

    // By name, looked up in the local, then the plain, then the persistent
    // storage (a local variable hides the others). Missing names give 0, an
    // empty text, type -1 and no change (false).
    int32_t getVariableValueInt(MCString const& name);
    MString getVariableValueStr(MCString const& name);
    int32_t getVariableType(MCString const& name);
    bool setVariableValue(MCString const& name, int32_t value);
    bool setVariableValue(MCString const& name, MCString const& value);
    // Null when no storage holds the name.
    ZnVariable* getVariableReference(MCString const& name);

    // The existing variable of that name, or one created as below.
    ZnVariable* getCreateVariableReferenceInt(MCString const& name, int32_t storage, int32_t value);
    ZnVariable* getCreateVariableReferenceStr(MCString const& name, int32_t storage, MCString const& value);
    // A new variable in the storage given; a variable of the same name that
    // storage held is replaced. Null for an unknown storage number.
    ZnVariable* createVariableInt(MCString const& name, int32_t storage, int32_t value);
    ZnVariable* createVariableStr(MCString const& name, int32_t storage, MCString const& value);

    // Which storage holds the name after every character outside the
    // identifier set (MCharset 18) became '_': one of the three storages,
    // kLocal when the persistent and the local one hold it, kNowhere, or
    // kAmbiguous for every other combination.
    int32_t getStorageType(MCString const& name);

    void clearLocals();
    void clearAll();

    // Shows getVariablesAsString in a message box "Globale Variablen DUMP".
    void dump();
    // Appends one line per variable ("name = 12", "name = \"text\""), under a
    // heading per storage; with a variable given, only that variable's line.
    void getVariablesAsString(MString& out, ZnVariable* only);

private:
    HashTree* storage(int32_t number);
    ZnVariable* create(MCString const& name, int32_t number, uint8_t type);
    // Reads one record's name and value; false when the file ends inside it.
    bool readRecord(IFile* file, uint8_t type);
    // read, telling in `ended` whether the end byte was met.
    bool readRecords(IFile* file, bool& ended);
    // Reads the "<name>.tmp" a flush left when the file itself is missing:
    // only a complete one, which is first put in place.
    bool readLeftTemporary(MString const& folderPath, MString const& fileName);

    StRBasic<HashTree> persistent;
    StRBasic<HashTree> plain;
    StRBasic<HashTree> local;
    MString persistencyFile;
};

extern PRBasic<Variables> globalVariables;

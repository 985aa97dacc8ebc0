// What the engine puts on and reads from the clipboard: a ClipboardList of
// ClipboardElements. An element is internal (an engine object or a memory
// file that never leaves the process), out (data offered to other programs
// in a clipboard format) or in (a format another program offers, read when
// first asked for). Lists and elements belong to the engine's thread.
#pragma once

#include <corelib/MString.h>
#include <corelib/RBasic.h>
#include <corelib/ZnArray.h>
#include <vaultfs/RMemFile.h>

#include <cstdint>

constexpr int32_t kClipIllegal = 0;
constexpr int32_t kClipInternal = 1;
constexpr int32_t kClipOut = 2;
constexpr int32_t kClipIn = 3;

class ClipboardElement : public RBasic {
public:
    ClipboardElement() = default;

    // An out-element of format CF_TEXT holding the text and its NUL.
    void setText(const MCString& text);
    void setInternal(int32_t id, RBasic* object);
    void setInternal(int32_t id, RMemFile* file);
    // Stored under a name: id 1.
    void setInternal(const MCString& name, RBasic* object);
    void setInternal(const MCString& name, RMemFile* file);

    // The text of a CF_TEXT element: the bytes up to a NUL or the data's end.
    MString getText();
    RBasic* getInternalPtr();
    // The file rewound; null without one.
    IFile* getInternalFile();

    int32_t kind = kClipIllegal;
    int32_t id = 0;  // the clipboard format for out- and in-elements
    bool dataPresent = false;
    MString name;
    PRBasic<RBasic> object;
    PRBasic<RMemFile> file;

protected:
    // Brings the data of an element that has none; the base has nowhere to
    // get it from.
    virtual bool fetchData() { return false; }

private:
    void setInternalData(RBasic* object, RMemFile* file);
};

class ClipboardList : public RBasic {
public:
    void addElement(ClipboardElement* element) { elements.addTail(element); }
    int32_t getSize() { return elements.getSize(); }
    ClipboardElement* getElement(int32_t index) { return elements.getElemAt(index); }

    // The first out- or in-element of the format; null when none.
    ClipboardElement* findExternalElement(int32_t format);
    ClipboardElement* findInternalElement(int32_t id);
    // Among the elements stored under a name; the name compares with case.
    ClipboardElement* findInternalElement(const MCString& name);
    void debugOut();

private:
    template <class Match>
    ClipboardElement* findFirst(Match match);

    ZnArray<ClipboardElement> elements;
};

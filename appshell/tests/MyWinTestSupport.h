// A host main window for the translator tests and a listener that logs the
// events of an int_MyWin's producer as text.
#pragma once

#include <testsupport/MessagePump.h>

#include <appshell/MyWinNotify.h>
#include <appshell/int_MyWin.h>

#include <corelib/RCallback.h>
#include <corelib/RPostEvent.h>

#include <platform/CWnd.h>
#include <platform/DropTarget.h>
#include <platform/MessageQueue.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace mywintest {

// The host's window class: every message goes to the translator first.
class HostWindow : public CWnd {
public:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        seen.push_back(message);
        return translator && translator->OnWndMsg(message, wParam, lParam, result);
    }

    int_MyWin* translator = nullptr;
    std::vector<UINT> seen;  // every message, in order
};

// One line per event: the id in hex and the record's fields.
inline std::string describe(uint32_t id, RBasic* param)
{
    char line[256];
    switch (id) {
    case kMsgLButtonDown: case kMsgLButtonUp: case kMsgRButtonDown: case kMsgRButtonUp:
    case kMsgLButtonDblClk: case kMsgRButtonDblClk: case kMsgMouseMove: {
        auto* m = static_cast<MouseNotify*>(param);
        std::snprintf(line, sizeof(line), "%x mouse %d,%d keys %x", id, m->x, m->y, m->keys);
        break;
    }
    case kMsgMouseWheel:
        std::snprintf(line, sizeof(line), "%x wheel %d", id, static_cast<WheelNotify*>(param)->notches);
        break;
    case kMsgKeyUp: case kMsgKeyDown: {
        auto* k = static_cast<KeyNotify*>(param);
        std::snprintf(line, sizeof(line), "%x key %04x vk %x", id, k->code, static_cast<unsigned>(k->virtualKey));
        break;
    }
    case kMsgKeyStateDown: case kMsgKeyStateUp:
        std::snprintf(line, sizeof(line), "%x state vk %x", id,
                      static_cast<unsigned>(static_cast<KeyStateNotify*>(param)->virtualKey));
        break;
    case kMsgWindow:
        std::snprintf(line, sizeof(line), "%x window msg %x", id, static_cast<WinNotify*>(param)->message);
        break;
    case kMsgCopyData: {
        auto* c = static_cast<CopyDataNotify*>(param);
        std::string payload(static_cast<const char*>(c->buffer.getMem()), static_cast<size_t>(c->buffer.getSize()));
        for (char& ch : payload)
            if (ch == '\0')
                ch = '|';
        std::snprintf(line, sizeof(line), "%x copydata tag %x \"%s\"", id, c->tag, payload.c_str());
        break;
    }
    case kMsgDragEnter: case kMsgDragLeave: case kMsgDragOver: case kMsgDrop: {
        auto* d = static_cast<WDragNotify*>(param);
        std::snprintf(line, sizeof(line), "%x drag files %zu keys %x effect %d at %d,%d", id,
                      d->dataObject ? d->dataObject->files().size() : size_t(0), d->keyState, d->dropEffect, d->x,
                      d->y);
        break;
    }
    default:
        std::snprintf(line, sizeof(line), "%x", id);
        break;
    }
    return line;
}

// Logs each event it gets; `answer` decides the handled flag and result.
class EventLog : public RBasic, public Linkable {
public:
    void attach(CBProducer& producer, int32_t priority = 0)
    {
        producer.addCallback(RMemberCallback<EventLog>::create(this, &EventLog::cb, nullptr, priority));
    }

    bool cb(int32_t& result, uint32_t message, RBasic* param, void*)
    {
        if (message == kMsgProducerDestroyed)
            return false;
        lines.push_back(param ? describe(message, param) : "null");
        return answer ? answer(result, message, param) : false;
    }

    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }

    std::vector<std::string> lines;
    std::function<bool(int32_t&, uint32_t, RBasic*)> answer;
};

// Dispatches every queued message of the thread, then delivers the posted events.
inline void pumpMessages(bool deliverPosted = true)
{
    dispatchQueuedMessages();
    if (deliverPosted)
        globalPostEvents.processAll();
}

} // namespace mywintest

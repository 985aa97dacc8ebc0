// The layer side of a model/view button: a layer group that views one
// ZnButtonModel, hands it the time step (command 5 with the step's time) and
// redraws (updateElements) when the model asks for a redraw or announces a
// phase. The drawn views build on it and draw their phase in updateElements.
#pragma once

#include <mediacore/RMultiLayer.h>
#include <mediacore/ZnButtonModel.h>

#include <appshell/ModelView.h>

#include <corelib/MSPoint.h>
#include <corelib/RBasic.h>

#include <cstdint>

class ZnButtonViewBase : public RMultiLayer, public ViewBase {
public:
    ZnButtonViewBase();

    int32_t getCID() const override { return RMultiLayer::getCID(); }

    // Keeps the model, links this view to it and redraws.
    void linkZnButtonModel(ZnButtonModel* model);
    ZnButtonModel* getModel() const { return m_model; }

    // Stores the view flags and remembers whether the model has flag 0x400.
    virtual void setFlags(uint32_t flags);
    uint32_t getFlags() const { return m_flags; }
    // On the time step: collects the model's changes, then hands the model
    // command 5. Never handles the message.
    virtual bool cbTime(int32_t& result, uint32_t message, RBasic* param, void* data);
    // The draw of the concrete views; nothing here.
    virtual void updateElements() {}

    // Only the own model's link: runs its commands, and redraws when asked to
    // or when a phase was announced.
    void updateModel(ModelViewLink* link) override;

protected:
    bool pressOutAllowed() const { return m_pressOutAllowed; }
    MSPoint const& getMousePos() const { return m_mousePos; }
    void setMousePos(MSPoint const& pos) { m_mousePos = pos; }

private:
    bool m_pressOutAllowed = false;
    PRBasic<ZnButtonModel> m_model;
    uint32_t m_flags = 0;
    MSPoint m_mousePos;
};

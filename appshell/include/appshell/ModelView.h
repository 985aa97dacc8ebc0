// Model/view without direct calls: a ModelBase records its changes in a
// ModelViewLink per view, and each ViewBase collects them when it chooses
// (update(), usually on its time step), executing the commands its models
// sent. A link carries two propagators: the model's changes (flags, events,
// redraw) and the changes of the model's command table. A link lives from
// linkModel until unlinkModel or the death of either side, whose destructor
// removes it from the survivor. All of it belongs to the thread that runs the
// idle step.
#pragma once

#include <appshell/ChangePropagator.h>
#include <appshell/Command.h>
#include <appshell/Commandable.h>

#include <corelib/RBasic.h>

#include <cstdint>
#include <vector>

class ModelBase;
class ViewBase;

class ModelViewLink {
public:
    // Adds itself to the model's links, then to the view's (each when set).
    ModelViewLink(ModelBase* model, ViewBase* view);
    // Leaves the model's links, then the view's (each when still set).
    ~ModelViewLink();
    ModelViewLink(ModelViewLink const&) = delete;
    ModelViewLink& operator=(ModelViewLink const&) = delete;

    // Null once that side is gone.
    ModelBase* getModel() const { return m_model; }
    ViewBase* getView() const { return m_view; }
    ChangePropagator* getModelChanges() { return &m_modelChanges; }
    ChangePropagator* getCommandChanges() { return &m_commandChanges; }

private:
    friend class ModelBase;
    friend class ViewBase;

    ModelBase* m_model;
    ViewBase* m_view;
    StRBasic<ChangePropagator> m_modelChanges;
    StRBasic<ChangePropagator> m_commandChanges;
};

// The links of one side. Removal moves the last link into the removed one's
// place, so the order is not kept.
class ModelViewLinks {
public:
    int32_t count() const { return static_cast<int32_t>(m_links.size()); }
    ModelViewLink* operator[](int32_t i) const { return m_links[static_cast<size_t>(i)]; }
    bool contains(ModelViewLink const* link) const;
    void add(ModelViewLink* link) { m_links.push_back(link); }
    void remove(ModelViewLink const* link);
    std::vector<ModelViewLink*> const& all() const { return m_links; }

private:
    std::vector<ModelViewLink*> m_links;
};

class ModelBase : public ClassID, public Commandable {
public:
    ModelBase() = default;
    // Deletes every link after clearing its model side, so no view keeps it.
    ~ModelBase() override;

    // The same call on the model-changes propagator of every link.
    void changeRequestRedraw();
    void changeSetFlag(int32_t n);
    void changeAddEvent(ChangeEvent* event);
    // One ChangeEventCommand shared by all views; the model keeps no reference.
    void changeSendCommand(Command* command);

    // Sets changed on the command-changes propagator of every link.
    void commandChanged(int32_t id) override;

    ModelViewLinks const& getLinks() const { return m_links; }

private:
    friend class ModelViewLink;

    ModelViewLinks m_links;
};

class ViewBase : public ClassID, public Commandable {
public:
    ViewBase() = default;
    // Deletes every link after clearing its view side, so no model keeps it.
    ~ViewBase() override;

    // Called by update() for a link with a changed propagator.
    virtual void updateModel(ModelViewLink*) {}
    virtual void processModelChange(ModelViewLink*, ChangeEvent*) {}

    bool executeCommand(Command*) override { return false; }

    // Links the model once (a second call does nothing) and requests a full
    // redraw, so the first update draws everything. Null is ignored.
    void linkModel(ModelBase* model);
    // Deletes the first link to that model; nothing when there is none.
    void unlinkModel(ModelBase* model);
    // updateModel for every link, in array order, whose propagators changed.
    void update();
    // Executes every queued command of the link on this view, oldest first,
    // and drops every other event. The two numbers are not used. Stops when
    // a command removed the link.
    void processModel(ModelViewLink* link, uint32_t first, int32_t last);

    ModelViewLinks const& getLinks() const { return m_links; }

private:
    friend class ModelViewLink;

    ModelViewLink* findLink(ModelBase const* model) const;

    ModelViewLinks m_links;
};

/*
 * Connects models and views through ModelViewLink objects, each registered in the link list of
 * both its ends. A model's change calls write into the change records of its links, and nothing
 * reaches the view until update finds a changed link and passes it to updateModel. processModel
 * then takes the queued events from a link and executes the commands among them. Whichever end is
 * destroyed first deletes the link, so a link pointer is good only while it is still in the list.
 */
#include <appshell/ModelView.h>

#include <algorithm>

bool ModelViewLinks::contains(ModelViewLink const* link) const
{
    return std::find(m_links.begin(), m_links.end(), link) != m_links.end();
}

void ModelViewLinks::remove(ModelViewLink const* link)
{
    // The last link fills the gap, so removal doesn't keep the order of the list, and a loop over
    // the live list must not remove from it.
    auto found = std::find(m_links.begin(), m_links.end(), link);
    if (found == m_links.end())
        return;
    *found = m_links.back();
    m_links.pop_back();
    if (m_links.empty())
        m_links.shrink_to_fit();
}

ModelViewLink::ModelViewLink(ModelBase* model, ViewBase* view) : m_model(model), m_view(view)
{
    if (m_model)
        m_model->m_links.add(this);
    if (m_view)
        m_view->m_links.add(this);
}

ModelViewLink::~ModelViewLink()
{
    if (m_model)
        m_model->m_links.remove(this);
    if (m_view)
        m_view->m_links.remove(this);
}

ModelBase::~ModelBase()
{
    while (m_links.count() > 0) {
        ModelViewLink* link = m_links[m_links.count() - 1];
        // The link leaves this list and loses its model pointer before the delete, so its
        // destructor unregisters from the view alone and the loop is sure to shrink the list.
        m_links.remove(link);
        link->m_model = nullptr;
        delete link;
    }
}

void ModelBase::changeRequestRedraw()
{
    for (ModelViewLink* link : m_links.all())
        link->getModelChanges()->requestRedraw();
}

void ModelBase::changeSetFlag(int32_t n)
{
    for (ModelViewLink* link : m_links.all())
        link->getModelChanges()->setFlag(n);
}

void ModelBase::changeAddEvent(ChangeEvent* event)
{
    for (ModelViewLink* link : m_links.all())
        link->getModelChanges()->addEvent(event);
}

void ModelBase::changeSendCommand(Command* command)
{
    // Held here so that it goes when no view takes it.
    PRBasic<ChangeEvent> event = new ChangeEventCommand(this, command);
    changeAddEvent(event);
}

void ModelBase::commandChanged(int32_t)
{
    for (ModelViewLink* link : m_links.all())
        link->getCommandChanges()->setChanged();
}

ViewBase::~ViewBase()
{
    while (m_links.count() > 0) {
        ModelViewLink* link = m_links[m_links.count() - 1];
        // Mirrors the model's destructor: with m_view cleared, the link's destructor unregisters
        // from the model alone.
        m_links.remove(link);
        link->m_view = nullptr;
        delete link;
    }
}

ModelViewLink* ViewBase::findLink(ModelBase const* model) const
{
    for (ModelViewLink* link : m_links.all())
        if (link->getModel() == model)
            return link;
    return nullptr;
}

void ViewBase::linkModel(ModelBase* model)
{
    if (!model || findLink(model))
        return;
    auto* link = new ModelViewLink(model, this);
    // A fresh link asks for a redraw at once, so the view needn't wait for the model's next
    // change.
    link->getModelChanges()->requestRedraw();
}

void ViewBase::unlinkModel(ModelBase* model)
{
    if (!model)
        return;
    delete findLink(model);
}

void ViewBase::update()
{
    // updateModel may unlink models: a snapshot is walked, and only links
    // still present are visited.
    std::vector<ModelViewLink*> snapshot = m_links.all();
    for (ModelViewLink* link : snapshot) {
        // The check compares pointers without following them, so it also works for a link that has
        // been deleted meanwhile.
        if (!m_links.contains(link))
            continue;
        if (link->getModelChanges()->isChanged() || link->getCommandChanges()->isChanged())
            updateModel(link);
    }
}

void ViewBase::processModel(ModelViewLink* link, uint32_t, int32_t)
{
    if (!link)
        return;
    // A command may unlink the model and delete this link, so membership is tested again before
    // each access.
    while (m_links.contains(link)) {
        PRBasic<ChangeEvent> event = link->getModelChanges()->retrieveEvent();
        if (!event)
            return;
        if (event->getCID() != ChangeEventCommand::kCID)
            continue;
        if (auto* sent = dynamic_cast<ChangeEventCommand*>(static_cast<ChangeEvent*>(event)))
            executeCommand(sent->getCommand());
    }
}

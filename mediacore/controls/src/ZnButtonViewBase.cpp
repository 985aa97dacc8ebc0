/*
 * Ties a button view to its ZnButtonModel. Linking stores and registers the model and fills the
 * elements; from then on time messages run update() and go on to the model as kCmdTime, and model
 * changes lead to updateElements(). setFlags reads the model's flags, so the model has to be
 * linked first.
 */
#include <mediacore/ZnButtonViewBase.h>

#include <mediacore/DisplayNotify.h>
#include <mediacore/RLayer.h>

#include <corelib/RCallback.h>

ZnButtonViewBase::ZnButtonViewBase()
{
    getProducer().addCallback(
        RMemberCallback<ZnButtonViewBase>::create(this, &ZnButtonViewBase::cbTime, nullptr, 0, 0, -1));
}

void ZnButtonViewBase::linkZnButtonModel(ZnButtonModel* model)
{
    m_model = model;
    linkModel(model);
    updateElements();
}

void ZnButtonViewBase::setFlags(uint32_t flags)
{
    m_flags = flags;
    // Without a model this is false, whatever the view flags say.
    m_pressOutAllowed = m_model && (m_model->getFlags() & ZnButtonModel::kLeaveToPressedOut) != 0;
}

bool ZnButtonViewBase::cbTime(int32_t&, uint32_t message, RBasic* param, void*)
{
    if (message != kMsgTime)
        return false;
    update();
    if (m_model) {
        PRBasic<Command> command = new Command;
        command->setId(ZnButtonModel::kCmdTime);
        command->setIntParam(0, param ? static_cast<TimeNotify*>(param)->time1 : 0);
        m_model->executeCommand(command);
    }
    return false;
}

void ZnButtonViewBase::updateModel(ModelViewLink* link)
{
    if (!m_model || link->getModel() != static_cast<ModelBase*>(static_cast<ZnButtonModel*>(m_model)))
        return;
    processModel(link, 0, 0x7FFFFFFF);
    // The link is looked up again because it may have left the list during processModel.
    if (!getLinks().contains(link))
        return;
    ChangePropagator* changes = link->getModelChanges();
    if (changes->isRedraw() || changes->testFlag(1)) {
        updateElements();
        changes->updateDone();
    }
}

/*
 * Runs messages through an ordered list of behaviours and, depending on flags, on to the chain's
 * own external object. A member gets the chain's producer as its external object, so cbChain can
 * forward what it sends there. Posted messages are wrapped, queued on that producer and walked by
 * processSendCallback once cbChain receives them.
 */
#include <mediacore/BehaviourChain.h>

namespace {

constexpr int32_t kPriorityChain = 20;

enum class Side { Before, At, After };

} // namespace

BehaviourChain::BehaviourChain()
{
    chainProducer.addCallback(
        RMemberCallback<BehaviourChain>::create(this, &BehaviourChain::cbChain, 0, nullptr, kPriorityChain, 0, -1));
}

BehaviourChain::~BehaviourChain()
{
    getLinkable()->removeAllLinks();
    members.clearAll();
}

void BehaviourChain::addBehaviour(BehaviourBaseEx* member)
{
    if (!member)
        return;
    // The member is in the list and knows its chain before setExternalObject runs its change hook,
    // so the hook can already send through the chain.
    members.addTail(member);
    member->setBehaviourChain(this);
    member->setExternalObject(&chainProducer);
}

// Before and after follow the direction of the walk: with members M0, M1, M2 and sender M1, M0 is
// before on a forward walk and M2 on a backwards one. If the sender is not in the list, every
// member counts as before. Without kChainAll, the first callback that answers true ends the calls
// to members.
bool BehaviourChain::processSendCallback(int32_t flags, BehaviourBaseEx* sender, int32_t& result, uint32_t id,
                                         RBasic* param)
{
    PRBasic<RBasic> hold(param);
    PRBasic<BehaviourChain> self(this);
    bool handled = false;
    Side side = Side::Before;
    const bool backwards = (flags & kChainBackwards) != 0;
    const bool all = (flags & kChainAll) != 0;
    // The count is read on every step: a handler may add members.
    for (int32_t i = backwards ? members.getSize() - 1 : 0; i >= 0 && i < members.getSize(); i += backwards ? -1 : 1) {
        PRBasic<BehaviourBaseEx> member(members.getElemAt(i));
        if (side == Side::At)
            side = Side::After;
        if (member == sender)
            side = Side::At;
        const bool inScope = (side == Side::Before && (flags & kChainBefore))
            || (side == Side::At && (flags & kChainSender)) || (side == Side::After && (flags & kChainAfter));
        if (!inScope || !member)
            continue;
        if (!handled || all)
            handled |= member->cbExternalA(result, id, param, nullptr);
        if (!handled || all)
            handled |= member->cbExternalB(result, id, param, nullptr);
    }
    if ((!handled && (flags & kChainExternalUnhandled)) || (flags & kChainExternalAlways))
        handled |= sendExternalCallback(result, id, param);
    return handled;
}

void BehaviourChain::processPostCallback(int32_t flags, BehaviourBaseEx* sender, uint32_t id, RBasic* param)
{
    PRBasic<RBasic> hold(param);
    chainProducer.postCallback(kMsgChainPost, new ChainPostNotify(this, flags, sender, id, param));
}

bool BehaviourChain::cbChain(int32_t& result, uint32_t id, RBasic* param, void*)
{
    if (id == kMsgChainPost) {
        if (auto* walk = static_cast<ChainPostNotify*>(param)) {
            // The post has long returned, so the result of the walk goes into a variable nobody
            // reads.
            int32_t fresh = 0;
            processSendCallback(walk->flags, walk->sender, fresh, walk->id, walk->param);
        }
        result = 0;
        return true;
    }
    return sendExternalCallback(result, id, param);
}

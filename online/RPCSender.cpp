/*
 * Carries chat, dice rolls and hearts between the clients. The Pre methods send a call through the
 * NetView on the same object, and OnNetRpc on the receiving copies unpacks it and runs the method
 * of that name. Chat and dice go to All, so the sender's own client handles them along the same
 * path as everyone else's. Start makes the local player's sender the one the scene finds in the
 * container.
 */
#include "online/RPCSender.h"

#include "core/LocalizeGeneral.h"
#include "core/ProcessState.h"
#include "core/TransMethod.h"
#include "online/ChatManager.h"
#include "online/CustomPropMethods.h"
#include "online/UIinOnline.h"
#include "online/DiceStep.h"
#include "online/OnlineService.h"
#include "platform/diag/EventLog.h"
#include "sound/SE_Online.h"
#include "storage/SaveMethod.h"

namespace purr {

using namespace platform;

void RPCSender::Start() {
    if (!container) container = AssetContainer_Online::Find(engine());
    // Each player has a sender, so copies exist here for the others too; without the isMine test
    // one of them could replace the local one.
    if (container && GetComponent<NetView>() && GetComponent<NetView>()->isMine) container->rpcSender = this;
}

void RPCSender::PreBroadcastChat(const std::string& message) {
    if (auto* view = GetComponent<NetView>()) view->Rpc("BroadcastChat", NetRpcTarget::All, {message});
}

// Does nothing while the dice are rolling. The score is drawn once here and sent along, so that
// all clients show the same result.
void RPCSender::PreSteppdeDiceStep() {
    if (!container) container = AssetContainer_Online::Find(engine());
    if (!container || !container->diceStep || container->diceStep->Rolling()) return;
    if (auto* view = GetComponent<NetView>())
        view->Rpc("StartRoll", NetRpcTarget::All, {TransMethod::GetDiceStepScore()});
}

// Accepts 0 to 99: a call with 99 rolls, one with 100 or -1 is dropped.
void RPCSender::StartRoll(int result) {
    if (!container) container = AssetContainer_Online::Find(engine());
    // Every client rolls the number that came with the call; one arriving mid-roll is refused.
    if (container && container->diceStep && result >= 0 && result <= 99) container->diceStep->StartRoll(result);
}

// The call reaches every other client, not just the receiver; the actor number tells them whom it
// is for.
void RPCSender::PreAddHeart(int actor) {
    if (auto* view = GetComponent<NetView>()) view->Rpc("AddHeart", NetRpcTarget::Others, {actor});
}

// Unlike an emoji, a message from a sender the client doesn't know is dropped, since AddChat needs
// the player.
void RPCSender::BroadcastChat(int sender, const std::string& message) {
    const NetPlayer* p = OnlineService::Client().Player(sender);
    if (!p || TransMethod::IsMuted(p->userId)) return;
    if (!container) container = AssetContainer_Online::Find(engine());
    if (container && container->chatManager) container->chatManager->AddChat(*p, message);
}

// Runs on every client but the giver's, and all except the named actor's leave at the first line.
// If the giver is no longer known, the heart still counts and is shown with an empty name.
void RPCSender::AddHeart(int sender, int actor) {
    if (actor != OnlineService::Client().LocalActor()) return;
    SaveMethod::AddHeart();
    CustomPropMethods::SetHeart();
    ++heartsReceived;
    if (!container) container = AssetContainer_Online::Find(engine());
    if (container && container->se_Online) container->se_Online->Play("Get");
    const NetPlayer* p = OnlineService::Client().Player(sender);
    if (container && container->uiInOnline)
        container->uiInOnline->ShowHeartSender(
            p ? p->nickname : std::string(),
            TransMethod::FromCodeToColor(CustomPropMethods::GetPlayerNameColor(p ? p->props : NetTable{})));
}

// A known method returns true even when its argument is absent or of another type: the call is
// used up without effect. The type must match exactly, so a number held as anything but a 32-bit
// integer is ignored. False means only that the name is not one of these three.
bool RPCSender::OnNetRpc(int sender, const std::string& method, const std::vector<NetValue>& args) {
    if (method == "BroadcastChat") {
        if (!args.empty())
            if (const auto* m = std::get_if<std::string>(&args[0])) BroadcastChat(sender, *m);
        return true;
    }
    if (method == "AddHeart") {
        if (!args.empty())
            if (const auto* a = std::get_if<std::int32_t>(&args[0])) AddHeart(sender, *a);
        return true;
    }
    if (method == "StartRoll") {
        if (!args.empty())
            if (const auto* r = std::get_if<std::int32_t>(&args[0])) StartRoll(*r);
        return true;
    }
    return false;
}

}  // namespace purr

/*
 * Keeps the chat as one string that Write puts new lines in front of and copies whole into the
 * label, so typed lines, joins, leaves and the list of those present all end there. Names and
 * messages pass through PlainText before the colour tag is built around the name. Start empties
 * both log and label. Typed text leaves through the room's rpcSender, while AddChat takes a sender
 * and a message to show.
 */
#include "online/ChatManager.h"

#include <cctype>

#include "core/LocalizeGeneral.h"
#include "core/TransMethod.h"
#include "online/AssetContainer_Online.h"
#include "online/CustomPropMethods.h"
#include "online/OnlineService.h"
#include "online/RPCSender.h"
#include "platform/diag/EventLog.h"
#include "platform/ui/RichText.h"
#include "sound/SE_Online.h"

namespace purr {

using namespace platform;
using L = LocalizeGeneral;

namespace {

// Accepts # with 3, 6 or 8 hex digits: #fff and #ffffff pass, while red and #12345 do not. The
// size test comes first, so code[0] is not read from an empty string.
bool IsColorCode(const std::string& code) {
    if (code.size() != 7 && code.size() != 4 && code.size() != 9) return false;
    if (code[0] != '#') return false;
    // The cast is needed because isxdigit is undefined for a negative char, which a byte above 127
    // can be.
    for (std::size_t i = 1; i < code.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(code[i]))) return false;
    return true;
}

}  // namespace

void ChatManager::Start() {
    if (!container) container = AssetContainer_Online::Find(engine());
    log_.clear();
    if (chatTxt) chatTxt->text.clear();
}

std::string ChatManager::ColorName(const NetPlayer& player) {
    std::string code = CustomPropMethods::GetPlayerNameColor(player.props);
    if (!IsColorCode(code)) code = "#ffffff";
    return "<color=" + code + ">" + PlainText(player.nickname) + "</color>";
}

void ChatManager::Write(const std::string& line) {
    log_ = line + "\n" + log_;
    if (chatTxt) chatTxt->text = log_;
    EventLog::Record("chat", StripRichText(line));
}

void ChatManager::SwitchDisp(bool on) {
    for (GameObject* o : chatUIs)
        if (o) o->SetActive(on);
    if (showBtn) showBtn->SetActive(!on);
}

void ChatManager::SendBtn_OnClick() {
    if (!container) container = AssetContainer_Online::Find(engine());
    const std::string text = inputField ? inputField->text() : std::string();
    if (container && container->rpcSender) container->rpcSender->PreBroadcastChat(text);
    if (inputField) inputField->SetText("");
    // The button stays off for SEND_WAIT seconds whatever the text was. The timer tests submitBtn
    // again because it runs long after this call has returned.
    if (submitBtn) {
        submitBtn->interactable = false;
        Invoke(SEND_WAIT, [this] {
            if (submitBtn) submitBtn->interactable = true;
        });
    }
}

void ChatManager::AddChat(const NetPlayer& sender, const std::string& message) {
    Write(ColorName(sender) + " " + PlainText(message));
}

void ChatManager::AddJoinMessage(const NetPlayer& player) {
    Write("---" + ColorName(player) + L::DynamicLocalize(" in", "がきた", " vino", "") + "---");
}

void ChatManager::LeaveMessage(const NetPlayer& player) {
    Write("---" + ColorName(player) + L::DynamicLocalize(" out", "がかえった", " se fue", "") + "---");
}

void ChatManager::SetOthersName() {
    const NetClient& c = OnlineService::Client();
    std::vector<const NetPlayer*> others;
    for (const auto& [actor, p] : c.Players())
        if (actor != c.LocalActor()) others.push_back(&p);
    if (others.empty()) return;
    if (others.size() == 1) {
        Write(ColorName(*others[0]) + L::DynamicLocalize(" is here.", "がいます", " está aquí.", " здесь."));
        return;
    }
    std::string line;
    // Commas separate the names, with the localized "and" before the last: three others give "A, B
    // and C are here.", two give "A and B are here."
    for (std::size_t i = 0; i < others.size(); ++i) {
        if (i > 0)
            line += i + 1 == others.size() ? L::DynamicLocalize(" and ", ", ", " y ", " и ") : std::string(", ");
        line += ColorName(*others[i]);
    }
    Write(line + L::DynamicLocalize(" are here.", "がいます", " están aquí.", " здесь."));
}

// The count is refreshed before the mute check, so a muted player is still counted but brings
// neither the sound nor a join line.
void ChatManager::newPlayerGenerated(const NetPlayer& player) {
    UpdatePlayerCount();
    if (TransMethod::IsMuted(player.userId)) return;
    if (!container) container = AssetContainer_Online::Find(engine());
    if (container && container->se_Online) container->se_Online->Play("Join");
    AddJoinMessage(player);
}

void ChatManager::UpdatePlayerCount() {
    // Counts the own player too, which SetOthersName has to skip in the same list.
    if (playerCountTxt) playerCountTxt->text = std::to_string(OnlineService::Client().Players().size());
}

}  // namespace purr

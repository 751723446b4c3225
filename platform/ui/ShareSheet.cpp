/*
 * Builds the share panel from ordinary widgets and allows one sheet at a time per engine. Open
 * reads the picture before it creates any object, so a failed read leaves nothing on screen; then
 * it makes an overlay root and hangs the card with its texts and buttons beneath it. The
 * SheetState service holds a weak reference to that root, through which IsOpen and Close find it
 * again. The close button goes through Close as well, and the folder button appears only when
 * there is a picture.
 */
#include "platform/ui/ShareSheet.h"

#include <stb_image.h>

#include <algorithm>
#include <cstring>

#include "platform/device/Device.h"
#include "platform/diag/EventLog.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiOverlay.h"
#include "platform/ui/Widget.h"

namespace purr::platform {

namespace {

constexpr const char* kRootName = "shareSheet";

// The sheet speaks the device's language, as the system's own would.
std::string Say(const char* en, const char* ja, const char* es, const char* ru) {
    // Only an exact code matches; any other value gets English.
    const std::string lang = Device::SystemLanguage();
    if (lang == "ja") return ja;
    if (lang == "es") return es;
    if (lang == "ru") return ru;
    return en;
}

// Returns null when the file cannot be read or decoded. Asking for 4 channels makes the buffer w *
// h * 4 bytes whatever the file holds.
TextureRef ReadPicture(const std::filesystem::path& path) {
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) return nullptr;
    // The cast comes first so that the product is computed in size_t, not int. The pixels are
    // copied because stb's buffer has to go back through stbi_image_free.
    std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return std::make_shared<Texture>(w, h, std::move(rgba));
}

// A link has no spaces to wrap at: it is broken after its slashes, question marks and ampersands
// so that no line is longer than `perLine` characters where that can be helped.
std::string BreakLink(const std::string& url, size_t perLine) {
    // A piece runs up to and including the next break character, an equals sign among them, and
    // moves to a new line when it would not fit. With perLine 8, "ab/cdef/gh" becomes "ab/cdef/"
    // and "gh". A piece longer than perLine stays whole.
    std::string out, line, piece;
    auto flush = [&] {
        if (!line.empty() && line.size() + piece.size() > perLine) {
            out += line + "\n";
            line.clear();
        }
        line += piece;
        piece.clear();
    };
    for (char c : url) {
        piece += c;
        if (c == '/' || c == '?' || c == '&' || c == '=') flush();
    }
    flush();
    return out + line;
}

struct SheetState {
    WeakRef<GameObject> root;
};

GameObject* FindSheet(Engine& engine) {
    auto* s = engine.FindService<SheetState>();
    return s ? s->root.Get() : nullptr;
}

}  // namespace

bool ShareSheet::IsOpen(Engine& engine) { return FindSheet(engine) != nullptr; }

void ShareSheet::Close(Engine& engine) {
    // A root already on its way out is not destroyed a second time.
    if (GameObject* root = FindSheet(engine); root && !root->Destroying()) engine.Destroy(root);
}

bool ShareSheet::Open(Engine& engine, const ShareRequest& request) {
    if (IsOpen(engine)) return false;
    TextureRef picture;
    if (!request.image.empty()) {
        picture = ReadPicture(request.image);
        if (!picture) return false;
    }
    EventLog::Record("share", request.text + (request.text.empty() ? "" : " ") + request.url +
                                  (request.image.empty() ? "" : " " + request.image.string()));

    GameObject& root = engine.CreateGameObject(kRootName);
    engine.Scenes().DontDestroyOnLoad(root);
    root.AddComponent<UiOverlay>().order = 150;  // over the banner, under a full-screen advert
    // The service outlives the sheet: later sheets reuse it and only replace the root.
    if (!engine.FindService<SheetState>()) engine.EmplaceService<SheetState>();
    engine.FindService<SheetState>()->root = &root;

    auto& dim = root.AddComponent<Image>();
    dim.rect = RectLayout::Fill();
    dim.color = Color{0.0f, 0.0f, 0.0f, 0.55f};
    dim.interactable = false;

    auto node = [&engine](GameObject& parent, const char* name) -> GameObject& {
        return engine.CreateGameObject(name, &parent.transform());
    };
    auto label = [&](GameObject& parent, const char* name, const std::string& text, RectLayout rect, int size,
                     Color color) -> Label& {
        auto& l = node(parent, name).AddComponent<Label>();
        l.text = text;
        l.rect = rect;
        l.fontSize = size;
        l.color = color;
        l.interactable = false;
        return l;
    };

    // The sheet rises from the bottom, as on a phone.
    GameObject& card = node(root, "shareCard");
    auto& panel = card.AddComponent<Panel>();
    // The anchor is the card's place at the bottom centre of the screen; the negative y lifts it
    // 20 units.
    panel.rect = RectLayout::At({0.5f, 1.0f}, {980, 560}, {0, -20});
    panel.color = Color{0.97f, 0.97f, 0.98f, 1.0f};
    panel.cornerRadius = 26;
    Label& title = label(card, "shareTitle", Say("Share", "共有", "Compartir", "Поделиться"),
                         RectLayout::At({0.0f, 0.0f}, {600, 60}, {36, 20}), 36, Color{0.1f, 0.1f, 0.12f, 1.0f});
    title.bold = true;
    title.alignment = {0.0f, 0.5f};

    // The picture on the left, kept to its shape; the words and buttons on the right.
    const glm::vec2 box{500, 320};
    if (picture) {
        // The minimum of 1 keeps a height of 0 from dividing by zero.
        const float aspect = static_cast<float>(picture->Width()) / static_cast<float>(std::max(1, picture->Height()));
        glm::vec2 size = box;
        // The box has aspect 1.5625. A 1000x500 picture is wider, so it becomes 500x250; a square
        // one is limited by height and becomes 320x320.
        if (aspect > box.x / box.y) size.y = box.x / aspect;
        else size.x = box.y * aspect;
        auto& frame = node(card, "sharePictureFrame").AddComponent<Image>();
        // The frame is 12 units larger than the box, which leaves a border of at least 6 on each
        // side of the centred picture.
        frame.rect = RectLayout::At({0.0f, 0.0f}, box + glm::vec2(12), {30, 96});
        frame.color = Color{0.86f, 0.87f, 0.9f, 1.0f};
        frame.cornerRadius = 10;
        frame.blocksPointer = false;
        auto& img = node(frame.gameObject(), "sharePicture").AddComponent<Image>();
        img.rect = RectLayout::At({0.5f, 0.5f}, size);
        img.sprite = picture;
        img.blocksPointer = false;
        Label& file = label(card, "shareFileTxt", request.image.filename().string(),
                            RectLayout::At({0.0f, 0.0f}, {box.x, 36}, {36, 96 + box.y + 20}), 20,
                            Color{0.4f, 0.4f, 0.45f, 1.0f});
        file.alignment = {0.0f, 0.5f};
        file.wrap = TextWrap::Overflow;
    }
    // The frame spans x 30 to 542, so the column beside it runs from 570 to 950 on the 980-wide
    // card. Without a picture it runs from 36 to 936.
    const float right = picture ? 570.0f : 36.0f;
    const float width = picture ? 380.0f : 900.0f;
    if (!request.text.empty()) {
        Label& text = label(card, "shareText", request.text, RectLayout::At({0.0f, 0.0f}, {width, 90}, {right, 96}),
                            26, Color{0.12f, 0.12f, 0.14f, 1.0f});
        text.alignment = {0.0f, 0.0f};
    }
    Label& linkTitle = label(card, "shareLinkTitle", Say("Link", "リンク", "Enlace", "Ссылка"),
                             RectLayout::At({0.0f, 0.0f}, {width, 34}, {right, 196}), 22,
                             Color{0.4f, 0.4f, 0.45f, 1.0f});
    linkTitle.alignment = {0.0f, 0.5f};
    Label& link = label(card, "shareLinkTxt", request.url, RectLayout::At({0.0f, 0.0f}, {width, 120}, {right, 232}),
                        22, Color{0.10f, 0.40f, 0.80f, 1.0f});
    // Replaces the raw link set just above; the line length follows the column, 30 characters for
    // 380 units and 70 for 900.
    link.text = BreakLink(request.url, picture ? 30 : 70);
    link.alignment = {0.0f, 0.0f};

    auto button = [&](const char* name, const std::string& text, RectLayout rect, Color color,
                      std::function<void()> onClick) -> Button& {
        auto& b = node(card, name).AddComponent<Button>();
        b.label = text;
        b.rect = rect;
        b.color = color;
        b.fontSize = 26;
        b.onClick = std::move(onClick);
        return b;
    };
    if (!request.image.empty()) {
        // The click comes after Open has returned, when the caller's request may be gone, so the
        // callback keeps its own copy of the folder.
        const std::filesystem::path folder = request.image.parent_path();
        button("shareFolderBtn", Say("Open folder", "フォルダを開く", "Abrir carpeta", "Открыть папку"),
               RectLayout::At({0.0f, 1.0f}, {width, 80}, {right, -122}), Color{0.15f, 0.55f, 0.85f, 1.0f},
               [folder] { Device::OpenFolder(folder); });
    }
    // The callback copies this pointer, so it does not depend on Open's locals; the engine itself
    // must still exist when the button is clicked.
    Engine* e = &engine;
    button("shareCloseBtn", Say("Close", "閉じる", "Cerrar", "Закрыть"),
           RectLayout::At({1.0f, 1.0f}, {220, 80}, {-30, -28}), Color{0.55f, 0.56f, 0.6f, 1.0f},
           [e] { ShareSheet::Close(*e); });
    return true;
}

}  // namespace purr::platform

/*
 * Builds the online room's camera rig, screen and music, and paints the small pictures the screen
 * needs. BuildOnlineRig has to run before BuildOnlineScreen, which looks up the rig in the
 * container to give it the zoom stick. The screen builder makes its layers from back to front,
 * then connects buttons, dialogs and lists and stores them in the container for the other online
 * components. Rows, name plates and toasts are templates: a build function is kept and run for an
 * object when one is wanted. Pictures are drawn once into static variables and shared after that.
 */
#include "content/scenes/OnlineScreen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "content/models/Icons.h"
#include "content/pets/PetBodies.h"
#include "content/screens/TrickScreens.h"
#include "content/screens/WidgetKit.h"
#include "content/sounds/Sounds.h"
#include "core/ActionData.h"
#include "core/DialogCommon.h"
#include "core/LocalizeGeneral.h"
#include "online/ActBtn_Online.h"
#include "online/AssetContainer_Online.h"
#include "online/BGMOnline.h"
#include "online/BtnWait.h"
#include "online/ChatManager.h"
#include "online/EmojiDialog.h"
#include "online/LookAtOnline.h"
#include "online/MainCamParent_Online.h"
#include "online/MotionDialog.h"
#include "online/NekopterOnline.h"
#include "online/PlayerListDialog.h"
#include "online/UIinOnline.h"
#include "pet/CatAnim.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/WorldAnchor.h"
#include "play/MagnifyAnim.h"
#include "play/SetSafeArea.h"
#include "sound/BGMManager.h"
#include "sound/SE_Online.h"

namespace purr::scenes {

using namespace platform;
using L = LocalizeGeneral;

namespace {

using kit::Node;
using kit::Text;
using kit::Btn;
using kit::kDim;
using kit::kGrey;
using kit::kGold;

constexpr Color kRow{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kPlate{0.18f, 0.14f, 0.13f, 0.6f};
constexpr Color kPink{1.0f, 0.42f, 0.55f, 1.0f};

// --- widgets ---




Image& Picture(Engine& e, GameObject& parent, const std::string& name, const RectLayout& rect, TextureRef sprite) {
    auto& i = Node(e, parent, name).AddComponent<Image>();
    i.rect = rect;
    i.sprite = std::move(sprite);
    i.preserveAspect = true;
    i.interactable = false;
    i.blocksPointer = false;
    return i;
}

// A rectangle hung from `anchor` of the parent by its own point `pivot`.
RectLayout Hung(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 size, glm::vec2 offset = glm::vec2(0.0f)) {
    RectLayout r;
    r.anchor = anchor;
    r.pivot = pivot;
    r.size = size;
    r.offset = offset;
    return r;
}

// Makes a hidden dialog and returns its component and its card, so that the caller can fill the
// card. The dialog type must be a component with a Close method. The dimmed background is the
// root, so closing or hiding the root takes everything with it.
template <class Dialog>
std::pair<Dialog*, GameObject*> MakeDialog(Engine& e, GameObject& layer, const std::string& name, glm::vec2 size,
                                           const std::string& title) {
    GameObject& root = Node(e, layer, name);
    auto& dim = root.AddComponent<Image>();
    dim.rect = RectLayout::Fill();
    dim.color = kDim;
    dim.interactable = false;
    auto& dialog = root.AddComponent<Dialog>();
    GameObject& card = Node(e, root, name + "Card");
    card.AddComponent<Panel>().rect = RectLayout::At({0.5f, 0.5f}, size);
    card.AddComponent<MagnifyAnim>();
    // The title leaves 100 units free on both sides. On a card 880 wide it ends at 780, and the
    // close button, 72 wide and 16 in from the edge, begins at 792.
    Text(e, card, name + "Title", title, RectLayout::At({0.5f, 0.0f}, {size.x - 200, 60}, {0, 16}), 34).bold = true;
    Button& close = Btn(e, card, "CloseBtn", "✕", RectLayout::At({1.0f, 0.0f}, {72, 72}, {-16, 14}), kGrey,
                        [d = &dialog] { d->Close(); });
    close.cornerRadius = 36;
    // Switched off last, when the dialog, the card and the close button are in place. Callers add
    // their lists while it is hidden.
    root.SetActive(false);
    return {&dialog, &card};
}

// The object that will hold the rows is returned through content, whose old value is overwritten.
// The screen builder reuses one variable for its three lists and has to read it before the next
// call.
ScrollList& List(Engine& e, GameObject& card, const std::string& name, const RectLayout& rect, ListLayout layout,
                 glm::vec2 cell, GameObject*& content) {
    GameObject& o = Node(e, card, name);
    auto& list = o.AddComponent<ScrollList>();
    list.rect = rect;
    list.layout = layout;
    list.cellSize = cell;
    list.spacing = 10;
    list.background = Color{0.96f, 0.91f, 0.84f, 1.0f};
    content = &Node(e, o, "content");
    list.content = &content->transform();
    return list;
}

// --- pictures: little shapes painted point by point, smoothed by sampling each pixel 3 × 3 ---

using Paint = std::function<glm::vec4(glm::vec2 p)>;  // p in -1..1, y up; alpha 0 outside

// Turns a paint function into a square texture. Each pixel averages nine samples, at one sixth,
// one half and five sixths of its width and height, so a picture of 128 calls paint 147,456 times.
// That cost is why callers keep the results. The size must be above zero.
TextureRef Draw(int size, const Paint& paint) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size * size * 4));
    const float px = 2.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            glm::vec3 sum(0.0f);
            float alpha = 0.0f;
            for (int sy = 0; sy < 3; ++sy)
                for (int sx = 0; sx < 3; ++sx) {
                    // Maps pixel positions to -1..1. Rows are stored from the top while paint
                    // expects y to point up, so y is counted down from 1.
                    const glm::vec2 p(-1.0f + (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 3.0f) * px,
                                      1.0f - (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 3.0f) * px);
                    const glm::vec4 c = paint(p);
                    // Colours are weighted by their alpha and divided by the alpha sum below. An
                    // edge pixel with three red samples and six empty ones thus keeps full red at
                    // alpha 85 and does not turn dark. When all samples are empty the division is
                    // skipped.
                    sum += glm::vec3(c) * c.a;
                    alpha += c.a;
                }
            const std::size_t i = static_cast<std::size_t>((y * size + x) * 4);
            const glm::vec3 col = alpha > 0.0f ? sum / alpha : glm::vec3(0.0f);
            rgba[i + 0] = static_cast<std::uint8_t>(std::clamp(col.r, 0.0f, 1.0f) * 255.0f + 0.5f);
            rgba[i + 1] = static_cast<std::uint8_t>(std::clamp(col.g, 0.0f, 1.0f) * 255.0f + 0.5f);
            rgba[i + 2] = static_cast<std::uint8_t>(std::clamp(col.b, 0.0f, 1.0f) * 255.0f + 0.5f);
            rgba[i + 3] = static_cast<std::uint8_t>(std::clamp(alpha / 9.0f, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    return std::make_shared<Texture>(size, size, std::move(rgba));
}

glm::vec4 Rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }
constexpr glm::vec4 kNone{0.0f};

bool InCircle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) <= r; }
// Scales each axis by its own radius and tests against a unit circle, so neither radius may be
// zero.
bool InEllipse(glm::vec2 p, glm::vec2 c, glm::vec2 r) { return glm::length((p - c) / r) <= 1.0f; }
// The last value is half the line's thickness: radius 0.5 with 0.07 covers distances from 0.43 to
// 0.57.
bool InRing(glm::vec2 p, glm::vec2 c, float r, float half) { return std::fabs(glm::length(p - c) - r) <= half; }
bool InSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    const glm::vec2 ab = b - a;
    // Finds the nearest point on the segment as a fraction from 0 to 1. The clamp gives the line
    // round ends. The two ends must differ, or this divides zero by zero.
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t)) <= r;
}
bool InBox(glm::vec2 p, glm::vec2 lo, glm::vec2 hi) { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; }
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    auto side = [](glm::vec2 p1, glm::vec2 p2, glm::vec2 p3) {
        return (p1.x - p3.x) * (p2.y - p3.y) - (p2.x - p3.x) * (p1.y - p3.y);
    };
    // Each value tells on which side of one edge the point lies. The point is outside when the
    // signs are mixed, so the corners may be given in either turning direction, and a point
    // exactly on an edge counts as inside.
    const float d1 = side(p, a, b), d2 = side(p, b, c), d3 = side(p, c, a);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}
// Places ten corners 36 degrees apart, starting at the top and switching between the outer and
// inner radius. It then counts how many edges a line to the right of the point crosses: an odd
// number means inside.
bool InStar(glm::vec2 p, float outer, float inner) {
    std::array<glm::vec2, 10> v;
    for (int i = 0; i < 10; ++i) {
        const float a = glm::radians(90.0f + 36.0f * static_cast<float>(i));
        const float r = i % 2 == 0 ? outer : inner;
        v[static_cast<std::size_t>(i)] = {r * std::cos(a), r * std::sin(a)};
    }
    bool in = false;
    // Here j trails i by one and starts at 9, which closes the outline from the last corner to the
    // first. The first condition also makes sure that the two heights differ, so the division has
    // no zero below it.
    for (std::size_t i = 0, j = 9; i < 10; j = i++)
        if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            in = !in;
    return in;
}

// A round face with its outline; `features` paints over it (kNone to leave the face).
Paint Face(glm::vec4 skin, std::function<glm::vec4(glm::vec2)> features) {
    return [skin, features](glm::vec2 p) {
        if (!InCircle(p, {0, 0}, 0.92f)) return kNone;
        if (!InCircle(p, {0, 0}, 0.84f)) return glm::vec4(glm::vec3(skin) * 0.72f, 1.0f);
        const glm::vec4 f = features(p);
        return f.a > 0 ? f : skin;
    };
}

const glm::vec4 kYellow = Rgb(1.0f, 0.84f, 0.32f);
const glm::vec4 kInk = Rgb(0.36f, 0.22f, 0.16f);

// The emoji pictures (ids 6 and up, in this order).
std::vector<TextureRef> EmojiPictures() {
    const int n = 128;
    std::vector<TextureRef> out;
    // 6: a smile
    out.push_back(Draw(n, Face(kYellow, [](glm::vec2 p) {
        if (InEllipse(p, {-0.32f, 0.25f}, {0.1f, 0.16f}) || InEllipse(p, {0.32f, 0.25f}, {0.1f, 0.16f})) return kInk;
        // Keeping only the part of the ring below -0.1 leaves the lower arc, a smiling mouth. The
        // other ring mouths and eyes are cut the same way, and keeping the upper part of a ring
        // gives a frown instead.
        if (InRing(p, {0, 0.1f}, 0.5f, 0.07f) && p.y < -0.1f) return kInk;
        if (InEllipse(p, {-0.55f, -0.12f}, {0.14f, 0.09f}) || InEllipse(p, {0.55f, -0.12f}, {0.14f, 0.09f}))
            return Rgb(1.0f, 0.6f, 0.55f);
        return kNone;
    })));
    // 7: laughing
    out.push_back(Draw(n, Face(kYellow, [](glm::vec2 p) {
        if ((InRing(p, {-0.32f, 0.2f}, 0.15f, 0.05f) || InRing(p, {0.32f, 0.2f}, 0.15f, 0.05f)) && p.y > 0.22f)
            return kInk;
        // A disc cut off at the top makes the open mouth, and a smaller disc low inside it gets
        // the lighter colour.
        if (InCircle(p, {0, -0.05f}, 0.52f) && p.y < -0.08f)
            return InCircle(p, {0, -0.5f}, 0.24f) ? Rgb(1.0f, 0.45f, 0.5f) : Rgb(0.55f, 0.12f, 0.12f);
        return kNone;
    })));
    // 8: a heart
    out.push_back(Draw(n, [](glm::vec2 p) {
        // The heart is where (x² + y² - 1)³ - x²y³ is not above zero. Multiplying by 1.2 shrinks
        // it to fit, and the shift of 0.12 centres it: its tip at y = -1 lands at (-1 - 0.12) /
        // 1.2, about -0.93, and its top at about +0.93.
        const float x = p.x * 1.2f, y = p.y * 1.2f + 0.12f;
        const float a = x * x + y * y - 1.0f;
        if (a * a * a - x * x * y * y * y > 0.0f) return kNone;
        if (InEllipse(p, {-0.42f, 0.35f}, {0.12f, 0.08f})) return Rgb(1.0f, 0.85f, 0.88f);
        return Rgb(0.95f, 0.25f, 0.42f);
    }));
    // 9: crying
    out.push_back(Draw(n, Face(kYellow, [](glm::vec2 p) {
        if ((InRing(p, {-0.32f, 0.38f}, 0.15f, 0.045f) || InRing(p, {0.32f, 0.38f}, 0.15f, 0.045f)) && p.y < 0.36f)
            return kInk;
        if (InRing(p, {0, -0.62f}, 0.34f, 0.06f) && p.y > -0.42f) return kInk;
        if (InCircle(p, {-0.34f, -0.05f}, 0.11f) || InTriangle(p, {-0.45f, -0.02f}, {-0.23f, -0.02f}, {-0.34f, 0.2f}))
            return Rgb(0.35f, 0.65f, 1.0f);
        return kNone;
    })));
    // 10: surprised
    out.push_back(Draw(n, Face(kYellow, [](glm::vec2 p) {
        if (InCircle(p, {-0.3f, 0.25f}, 0.12f) || InCircle(p, {0.3f, 0.25f}, 0.12f)) return kInk;
        if (InEllipse(p, {0, -0.35f}, {0.17f, 0.22f})) return Rgb(0.55f, 0.12f, 0.12f);
        return kNone;
    })));
    // 11: cross
    out.push_back(Draw(n, Face(Rgb(1.0f, 0.55f, 0.38f), [](glm::vec2 p) {
        if (InSegment(p, {-0.55f, 0.52f}, {-0.15f, 0.34f}, 0.06f) || InSegment(p, {0.55f, 0.52f}, {0.15f, 0.34f}, 0.06f))
            return kInk;
        if (InCircle(p, {-0.3f, 0.16f}, 0.09f) || InCircle(p, {0.3f, 0.16f}, 0.09f)) return kInk;
        if (InRing(p, {0, -0.7f}, 0.38f, 0.06f) && p.y > -0.45f) return kInk;
        return kNone;
    })));
    // 12: a star
    out.push_back(Draw(n, [](glm::vec2 p) {
        if (!InStar(p, 0.98f, 0.42f)) return kNone;
        return InStar(p, 0.8f, 0.33f) ? Rgb(1.0f, 0.82f, 0.2f) : Rgb(0.9f, 0.58f, 0.1f);
    }));
    // 13: a note
    out.push_back(Draw(n, [](glm::vec2 p) {
        const glm::vec2 q = p - glm::vec2(-0.2f, -0.5f);
        // Turns the coordinates by about 20 degrees (0.94 and 0.34 are the cosine and sine), so
        // the ellipse below comes out as a note head whose long axis rises to the right.
        const glm::vec2 r(q.x * 0.94f + q.y * 0.34f, -q.x * 0.34f + q.y * 0.94f);
        if (InEllipse(r, {0, 0}, {0.3f, 0.21f}) || InBox(p, {0.0f, -0.5f}, {0.11f, 0.72f}) ||
            InSegment(p, {0.06f, 0.68f}, {0.48f, 0.3f}, 0.08f))
            return Rgb(0.55f, 0.35f, 0.85f);
        return kNone;
    }));
    // 14: a paw
    out.push_back(Draw(n, [](glm::vec2 p) {
        if (InEllipse(p, {0, -0.32f}, {0.4f, 0.32f}) || InCircle(p, {-0.5f, 0.14f}, 0.16f) ||
            InCircle(p, {-0.18f, 0.44f}, 0.17f) || InCircle(p, {0.18f, 0.44f}, 0.17f) || InCircle(p, {0.5f, 0.14f}, 0.16f))
            return Rgb(0.92f, 0.46f, 0.56f);
        return kNone;
    }));
    // 15: a fish
    out.push_back(Draw(n, [](glm::vec2 p) {
        // Eye, body, tail: the eye has to be tested before the body that surrounds it, and the
        // body covers the tail's tip where they overlap.
        if (InCircle(p, {-0.42f, 0.07f}, 0.07f)) return kInk;
        if (InEllipse(p, {-0.12f, 0}, {0.62f, 0.36f})) return Rgb(0.35f, 0.62f, 0.95f);
        if (InTriangle(p, {0.38f, 0}, {0.92f, 0.4f}, {0.92f, -0.4f})) return Rgb(0.25f, 0.48f, 0.85f);
        return kNone;
    }));
    // 16: sleepy
    out.push_back(Draw(n, [face = Face(kYellow, [](glm::vec2 p) {
                           if (InSegment(p, {-0.45f, 0.2f}, {-0.18f, 0.2f}, 0.045f) ||
                               InSegment(p, {0.18f, 0.2f}, {0.45f, 0.2f}, 0.045f))
                               return kInk;
                           if (InEllipse(p, {0, -0.35f}, {0.12f, 0.09f})) return Rgb(0.55f, 0.12f, 0.12f);
                           return kNone;
                       })](glm::vec2 p) {
        const glm::vec2 z = p - glm::vec2(0.55f, 0.62f);
        if (InSegment(z, {-0.18f, 0.15f}, {0.18f, 0.15f}, 0.05f) || InSegment(z, {0.18f, 0.15f}, {-0.18f, -0.15f}, 0.05f) ||
            InSegment(z, {-0.18f, -0.15f}, {0.18f, -0.15f}, 0.05f))
            return Rgb(0.3f, 0.45f, 0.95f);
        // The face is drawn smaller by a factor of 1.1, with its middle moved to about (-0.11,
        // -0.09), which makes room for the letter at the upper right. The letter was tested first
        // and so lies on top.
        return face(p * 1.1f + glm::vec2(0.12f, 0.1f));
    }));
    // 17: an exclamation mark
    out.push_back(Draw(n, [](glm::vec2 p) {
        if (InSegment(p, {0, 0.72f}, {0, -0.12f}, 0.15f) || InCircle(p, {0, -0.62f}, 0.16f))
            return Rgb(0.95f, 0.3f, 0.3f);
        return kNone;
    }));
    return out;
}

TextureRef HeartOutline() {
    return Draw(64, [](glm::vec2 p) {
        // A larger factor gives a smaller heart. The area between the hearts of factor 1.2 and 1.6
        // becomes the pink rim, and the inside is white.
        const auto inside = [](glm::vec2 q, float s) {
            const float x = q.x * s, y = q.y * s + 0.12f;
            const float a = x * x + y * y - 1.0f;
            return a * a * a - x * x * y * y * y <= 0.0f;
        };
        if (!inside(p, 1.2f)) return kNone;
        return inside(p, 1.6f) ? Rgb(1.0f, 1.0f, 1.0f) : Rgb(0.95f, 0.25f, 0.42f);
    });
}

TextureRef HeadSign(bool dog) {
    return Draw(64, [dog](glm::vec2 p) {
        const glm::vec4 fur = dog ? Rgb(0.62f, 0.42f, 0.26f) : Rgb(1.0f, 0.62f, 0.28f);
        // Eyes and nose come before the head or the fur would hide them. The ears come after it,
        // so only the part outside the head circle shows.
        if (InCircle(p, {-0.25f, -0.05f}, 0.08f) || InCircle(p, {0.25f, -0.05f}, 0.08f)) return kInk;
        if (InEllipse(p, {0, -0.3f}, {0.1f, 0.07f})) return kInk;
        if (InCircle(p, {0, -0.12f}, 0.62f)) return fur;
        if (!dog && (InTriangle(p, {-0.62f, 0.12f}, {-0.15f, 0.45f}, {-0.55f, 0.9f}) ||
                     InTriangle(p, {0.62f, 0.12f}, {0.15f, 0.45f}, {0.55f, 0.9f})))
            return fur;
        if (dog && (InEllipse(p, {-0.62f, 0.05f}, {0.2f, 0.45f}) || InEllipse(p, {0.62f, 0.05f}, {0.2f, 0.45f})))
            return glm::vec4(glm::vec3(fur) * 0.7f, 1.0f);
        return kNone;
    });
}

TextureRef DoorPicture() {
    return Draw(96, [](glm::vec2 p) {
        if (InCircle(p, {0.3f, -0.05f}, 0.07f)) return Rgb(1.0f, 0.85f, 0.3f);
        // A box with a circle on its top edge makes an arched door. The inner shape is 0.08
        // narrower on each side and in the arch, which leaves a frame, but it reaches the same
        // bottom, so there is no bar along the floor.
        if (InBox(p, {-0.45f, -0.9f}, {0.45f, 0.45f}) || InCircle(p, {0, 0.45f}, 0.45f))
            return InBox(p, {-0.37f, -0.9f}, {0.37f, 0.45f}) || InCircle(p, {0, 0.45f}, 0.37f) ? Rgb(0.72f, 0.48f, 0.3f)
                                                                                             : Rgb(0.45f, 0.28f, 0.18f);
        return kNone;
    });
}

TextureRef StairPicture() {
    return Draw(96, [](glm::vec2 p) {
        for (int i = 0; i < 4; ++i) {
            // Four columns of width 0.42 start at -0.85, each one step higher than the one before;
            // the last reaches -0.85 + 4 × 0.42 = 0.83 both across and up.
            const float x0 = -0.85f + 0.42f * static_cast<float>(i);
            if (InBox(p, {x0, -0.85f}, {x0 + 0.42f, -0.85f + 0.42f * static_cast<float>(i + 1)}))
                return i % 2 == 0 ? Rgb(0.6f, 0.62f, 0.7f) : Rgb(0.5f, 0.52f, 0.62f);
        }
        return kNone;
    });
}

// One picture per motion entry: the trick's own picture where the entry comes from a trick,
// else the cat in that pose.
std::vector<TextureRef> MotionIcons() {
    const auto& tricks = screens::TrickIcons();
    // An id outside the list gives a null picture instead of reading past the end.
    auto trick = [&](int id) { return id >= 0 && id < static_cast<int>(tricks.size()) ? tricks[static_cast<std::size_t>(id)] : nullptr; };
    auto pose = [](const char* motion, float phase) {
        return models::MakeIcon(pets::PosedModel(1, motion, phase), 128, glm::vec3(-0.7f, -0.35f, -1.0f));
    };
    using M = MotionDialog;
    // Sized by the number of entries and indexed by entry, so the order of the lines below does
    // not matter. An entry that is given nothing stays null.
    std::vector<TextureRef> icons(M::ENTRY_COUNT);
    icons[M::MEOW] = pose(CatAnim::STAND_CRY, 0.45f);
    icons[M::SIT] = pose(CatAnim::SIT, 1.0f);
    icons[M::ERECT] = trick(ActionData::SitHigh);
    icons[M::LIE] = pose(CatAnim::LIE, 0.3f);
    icons[M::SLEEP] = pose(CatAnim::SLEEP, 0.3f);
    icons[M::HUSE] = trick(ActionData::LieDown);
    icons[M::KUNE] = pose(CatAnim::KUNE, 0.5f);
    icons[M::KNEAD] = pose(CatAnim::KEAD, 0.3f);
    icons[M::EAT] = pose(CatAnim::PRETEND_EAT, 0.5f);
    icons[M::CHODAI] = pose(CatAnim::CHODAI_DIRECT, 0.3f);
    // The size must match the number of rows. If it were larger, the spare pairs would be {0, 0}
    // and the loop below would overwrite entry 0 with trick 0.
    const std::array<std::pair<int, int>, 18> fromTricks = {{{M::SCRATCH, 1},
                                                             {M::SWING, 4},
                                                             {M::FLOAT, 5},
                                                             {M::NEKOPTER, ActionData::Nekopter},
                                                             {M::BIG, 15},
                                                             {M::SMALL, 21},
                                                             {M::CHANGE_HAIR, 18},
                                                             {M::INVISIBLE, 16},
                                                             {M::WING_FLY, ActionData::WingFly},
                                                             {M::PAW, 31},
                                                             {M::KNEAD_FAST, 6},
                                                             {M::SWING_FAST, 8},
                                                             {M::MOONWALK, 13},
                                                             {M::JUMP, 28},
                                                             {M::CHANGE_FOOD, 17},
                                                             {M::TELEPORT, 9},
                                                             {M::PAPER, 34},
                                                             {M::JELLY, 35}}};
    for (auto [entry, id] : fromTricks) icons[static_cast<std::size_t>(entry)] = trick(id);
    return icons;
}

// --- templates ---

// A balloon over a pet: the EmojiBG's object stays, its balloon shows and hides.
EmojiBG& Balloon(Engine& e, GameObject& parent, const std::string& name, bool picture, glm::vec2 offset) {
    GameObject& o = Node(e, parent, name);
    auto& bg = o.AddComponent<EmojiBG>();
    GameObject& b = Node(e, o, name + "Balloon");
    auto& panel = b.AddComponent<Panel>();
    panel.rect = Hung({0.5f, 0.0f}, {0.5f, 1.0f}, picture ? glm::vec2(96, 96) : glm::vec2(250, 64), offset);
    panel.color = ui_colors::kWhite;
    panel.cornerRadius = picture ? 30 : 24;
    panel.blocksPointer = false;
    panel.interactable = false;
    if (picture) {
        bg.emojiImg = &Picture(e, b, "emojiImg", RectLayout::At({0.5f, 0.5f}, {80, 80}), nullptr);
    } else {
        auto& w = Text(e, b, "word", "", RectLayout::Fill(6), 24);
        w.bold = true;
        // Text in the balloon is shown as it is, so tags in it appear as characters and do not
        // change its style.
        w.richText = false;
        bg.word = &w;
    }
    bg.balloon = &b;
    b.SetActive(false);
    return bg;
}

// Fills an object that follows a point in the world, 0.3 above its target. The plate hangs by its
// bottom middle, so it grows upwards from that point, and both balloons stand on top of it. The
// texts start empty and are reached through UIinCatOnline.
void BuildNamePlate(GameObject& plate) {
    Engine& e = plate.engine();
    plate.AddComponent<WorldAnchor>().worldOffset = {0, 0.3f, 0};
    auto& back = plate.AddComponent<Panel>();
    back.rect = Hung({0.5f, 0.5f}, {0.5f, 1.0f}, {230, 44});
    back.cornerRadius = 20;
    back.shadow = false;
    back.color = kPlate;
    back.blocksPointer = false;
    back.interactable = false;
    auto& ui = plate.AddComponent<UIinCatOnline>();
    auto label = [&](const char* name, RectLayout rect, int size) -> Label& {
        auto& l = Text(e, plate, name, "", rect, size);
        l.bold = true;
        l.color = ui_colors::kWhite;
        return l;
    };
    ui.levelTxt = &label("levelTxt", RectLayout::At({0.0f, 0.5f}, {64, 34}, {8, 0}), 18);
    ui.nameTxt = &label("nameTxt", RectLayout::At({0.5f, 0.5f}, {126, 36}, {4, 0}), 22);
    ui.nameTxt->outlineColor = Color{0, 0, 0, 0.55f};
    ui.sexTxt = &label("sexTxt", RectLayout::At({1.0f, 0.5f}, {28, 34}, {-8, 0}), 22);
    ui.emojiIcon = &Balloon(e, plate, "emojiIcon", true, {0, -8});
    ui.emojiWord = &Balloon(e, plate, "emojiWord", false, {0, -8});
}

void BuildPerception(GameObject& o) {
    o.SetTag("CatVision");
    o.SetLayer(kIgnoreRaycastLayer);  // it must not stop the camera or a tap
    auto& sight = o.AddComponent<SphereCollider>();
    sight.SetRadius(0.3f);
    // A trigger reports contact without pushing anything, so pets can walk through each other's
    // sight. The tag list below narrows the contacts to heads.
    sight.SetTrigger(true);
    sight.SetContactTags({"Head"});
    o.AddComponent<DetectorOnline>();
    o.AddComponent<LookAtOnline>();
}

void BuildHeartToast(GameObject& o) {
    Engine& e = o.engine();
    auto& back = o.AddComponent<Panel>();
    back.rect = RectLayout::At({0.5f, 0.0f}, {460, 84}, {0, 130});
    back.cornerRadius = 42;
    back.color = Color{1.0f, 0.93f, 0.95f, 0.96f};
    back.blocksPointer = false;
    back.interactable = false;
    auto& toast = o.AddComponent<GetToast>();
    toast.rt = &back;
    // Drawn for the first toast and shared by those that follow, since painting it takes thousands
    // of samples.
    static const TextureRef heart = HeartOutline();
    Picture(e, o, "heartIcon", RectLayout::At({0.0f, 0.5f}, {60, 60}, {18, 0}), heart);
    auto& name = Text(e, o, "toastTxt", "", RectLayout::At({0.0f, 0.5f}, {360, 64}, {86, 0}), 30);
    name.bold = true;
    name.alignment = {0.0f, 0.5f};
    name.outlineColor = Color{0.3f, 0.2f, 0.2f, 0.6f};
    toast.toastTxt = &name;
}

// The white rounded tile every motion and emoji row stands on.
void RowButton(GameObject& row, glm::vec2 size) {
    auto& b = row.AddComponent<Button>();
    b.rect.size = size;
    b.color = kRow;
    b.textColor = ui_colors::kBrown;
    b.cornerRadius = 22;
}

// The icon and the label overlap on purpose: the row has a place for a picture and one for text,
// and ItemBtn_Motion holds both. The icon begins without a sprite.
void BuildMotionRow(GameObject& row) {
    Engine& e = row.engine();
    RowButton(row, {116, 116});
    auto& item = row.AddComponent<ItemBtn_Motion>();
    item.icon = &Picture(e, row, "icon", RectLayout::At({0.5f, 0.5f}, {100, 100}), nullptr);
    auto& label = Text(e, row, "label", "", RectLayout::Fill(4), 24);
    label.bold = true;
    item.label = &label;
    Label& fast = Text(e, row, "fastIcon", "»»", RectLayout::At({1.0f, 0.0f}, {48, 36}, {-4, 2}), 26);
    fast.color = ui_colors::kCoral;
    fast.bold = true;
    item.fastIcon = &fast.gameObject();
}

void BuildEmojiRow(GameObject& row) {
    Engine& e = row.engine();
    RowButton(row, {168, 104});
    auto& item = row.AddComponent<ItemBtn_Emoji>();
    item.icon = &Picture(e, row, "icon", RectLayout::At({0.5f, 0.5f}, {84, 84}), nullptr);
    auto& word = Text(e, row, "word", "", RectLayout::Fill(6), 22);
    word.bold = true;
    item.word = &word;
}

// Builds one line of the player list, as wide as the list's cell of 780. Measured from the left,
// the heart button covers 500 to 576, its count 580 to 634 and the mute button 640 to 770, so
// there is little room to widen any of them.
void BuildPlayerRow(GameObject& row) {
    Engine& e = row.engine();
    // Static, so the pictures are painted once however many rows are made.
    static const TextureRef cat = HeadSign(false), dog = HeadSign(true), heartEmpty = HeartOutline();
    // The same curve and factor as the outer edge of HeartOutline, so swapping the two pictures
    // does not change the heart's size.
    static const TextureRef heartFull = Draw(64, [](glm::vec2 p) {
        const float x = p.x * 1.2f, y = p.y * 1.2f + 0.12f;
        const float a = x * x + y * y - 1.0f;
        return a * a * a - x * x * y * y * y <= 0.0f ? Rgb(1.0f, 1.0f, 1.0f) : kNone;
    });
    auto& back = row.AddComponent<Image>();
    back.rect.size = {780, 92};
    back.cornerRadius = 18;
    back.color = kRow;
    back.blocksPointer = false;
    auto& item = row.AddComponent<ItemBtn_PlayerList>();
    // Every row begins with the cat's head; the dog's is stored beside it for the component to put
    // in its place.
    item.catDogSign = &Picture(e, row, "catDogSign", RectLayout::At({0.0f, 0.5f}, {70, 70}, {12, 0}), cat);
    item.sprite_dog = dog;
    auto& name = Text(e, row, "nameTxt", "", RectLayout::At({0.0f, 0.5f}, {270, 60}, {92, 0}), 28);
    name.alignment = {0.0f, 0.5f};
    name.bold = true;
    name.outlineColor = Color{0.3f, 0.2f, 0.2f, 0.45f};
    item.nameTxt = &name;
    item.sexTxt = &Text(e, row, "sexTxt", "", RectLayout::At({0.0f, 0.5f}, {36, 60}, {366, 0}), 28);
    item.levelTxt = &Text(e, row, "levelTxt", "", RectLayout::At({0.0f, 0.5f}, {90, 60}, {404, 0}), 24);
    Button& heart = Btn(e, row, "heartBtn", "", RectLayout::At({1.0f, 0.5f}, {76, 68}, {-204, 0}), kPink,
                        [&item] { item.HeartBtn_OnClick(); });
    heart.cornerRadius = 24;
    item.heartBtn = &heart;
    item.heartBtnImg = &Picture(e, heart.gameObject(), "heartBtnImg", RectLayout::At({0.5f, 0.5f}, {50, 50}), heartEmpty);
    item.heartBtnImg->color = ui_colors::kWhite;
    item.icon_hearted = heartFull;
    item.color_hearted = Color{1.0f, 0.78f, 0.84f, 1.0f};
    auto& count = Text(e, row, "heartCountTxt", "0", RectLayout::At({1.0f, 0.5f}, {54, 60}, {-146, 0}), 28);
    count.bold = true;
    count.color = kPink;
    count.alignment = {0.0f, 0.5f};
    item.heartCountTxt = &count;
    Button& mute = Btn(e, row, "muteBtn", L::DynamicLocalize("Mute", "ミュート", "Silenciar", "Скрыть"),
                       RectLayout::At({1.0f, 0.5f}, {130, 68}, {-10, 0}), kGrey, [&item] { item.MuteBtn_OnClick(); });
    mute.cornerRadius = 24;
    mute.fontSize = 24;
    item.muteBtn = &mute;
    auto& sign = Text(e, row, "muteSign", L::DynamicLocalize("Muted", "ミュート中", "Silenciado", "Скрыт"),
                      RectLayout::At({0.0f, 0.0f}, {130, 30}, {92, 2}), 20);
    sign.color = Color{0.85f, 0.2f, 0.2f, 1.0f};
    sign.bold = true;
    sign.alignment = {0.0f, 0.5f};
    item.muteSign = &sign.gameObject();
    // Hidden at the start, after its pointer has been stored, so the row's component can still
    // reach it.
    sign.gameObject().SetActive(false);
}

// The templates are handed out by address, so they are function statics: made on first use and
// kept until the program ends. The container and the screen may hold the pointers without owning
// anything.
const Prefab& NamePlateTemplate() {
    static const Prefab p{"UIinCatOnline", BuildNamePlate};
    return p;
}
const Prefab& PerceptionTemplate() {
    static const Prefab p{"CatVisionOnline", BuildPerception};
    return p;
}
const Prefab& HeartToastTemplate() {
    static const Prefab p{"GetToast", BuildHeartToast};
    return p;
}

// A round button whose picture fills up again while it waits.
std::pair<Button*, BtnWait*> WaitButton(Engine& e, GameObject& parent, const std::string& name, TextureRef icon,
                                        const RectLayout& rect, Color color, float wait, std::function<void()> onClick) {
    Button& b = Btn(e, parent, name, "", rect, color, std::move(onClick));
    // Half the width makes a circle only if the rectangle is square, as it is for both callers.
    // The picture takes 66 percent of it, about 77 units of 116.
    b.cornerRadius = rect.size.x * 0.5f;
    Image& fill = Picture(e, b.gameObject(), name + "Img", RectLayout::At({0.5f, 0.5f}, rect.size * 0.66f), std::move(icon));
    fill.fillMethod = FillMethod::Radial360;
    fill.fillOrigin = 2;
    auto& w = b.gameObject().AddComponent<BtnWait>();
    w.btn = &b;
    w.img = &fill;
    w.waitTime = wait;
    return {&b, &w};
}

}  // namespace

MainCamParent_Online& BuildOnlineRig(Engine& e, AssetContainer_Online& container) {
    // The spawn circle: the stage's own when it has one, else one of 2.4 across.
    GameObject* range = e.Find("SpawnRange");
    // The search comes first, so the stage has to be built before the rig. The fallback lies at
    // the default position of a new object.
    if (!range) {
        range = &e.CreateGameObject("SpawnRange");
        range->transform().SetLocalScale({2.4f, 1.0f, 2.4f});
    }
    GameObject& rig = e.CreateGameObject("MainCamParent");
    auto& mcp = rig.AddComponent<MainCamParent_Online>();
    // Three camera places from near to far, all tilted 17 degrees down. The start uses the last,
    // farthest one; its tilt is written out again further down, so a change to that angle has to
    // be made in both places.
    mcp.camPoss = {{{0.0f, 0.34f, -0.8f}, {17.0f, 0.0f, 0.0f}},
                   {{0.0f, 0.44f, -1.0f}, {17.0f, 0.0f, 0.0f}},
                   {{0.0f, 0.55f, -1.25f}, {17.0f, 0.0f, 0.0f}}};
    mcp.camOffset = mcp.camPoss[2].localPosition;
    mcp.armRoot = {0.0f, 0.16f, 0.0f};
    mcp.initPosRange = range;
    GameObject& cam = e.CreateGameObject("Main Camera", &rig.transform());
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 60.0f;
    camera.nearClipPlane = 0.04f;
    camera.detailBias = 2.0f;  // the own pet, just ahead, finest at every zoom
    cam.AddComponent<AudioListener>();
    cam.transform().SetLocalPosition(mcp.camOffset);
    cam.transform().SetLocalEulerAngles({17.0f, 0.0f, 0.0f});
    mcp.cam = &cam.transform();
    mcp.mainCam = &cam;
    // The container is how the rig reaches the screen builder and the other online parts.
    container.mcp = &mcp;
    container.mainCam = &cam;
    container.mainCamParent = &rig;
    return mcp;
}

// Creates the layers from back to front: plates, the safe area with its controls, the dialogs, the
// connecting cover and finally the way home. What is made later is drawn over what was made
// earlier, so moving a block can change what covers what. The container must already hold the rig.
UIinOnline& BuildOnlineScreen(Engine& e, AssetContainer_Online& container, SE_Online& se) {
    (void)se;
    // The plates hang in their own layer, made first, so that every control draws over them.
    GameObject& plates = e.CreateGameObject("OnlinePlates");
    container.namePlateRoot = &plates;
    container.namePlate = &NamePlateTemplate();
    container.perceptionCollider = &PerceptionTemplate();

    auto& emojis = e.CreateGameObject("EmojiContainer").AddComponent<EmojiContainer>();
    // The pictures survive a second visit to the room. The set is painted during the first one,
    // which makes that visit's build the slower one.
    static const std::vector<TextureRef> pictures = EmojiPictures();
    emojis.emojis = pictures;
    container.emojiContainer = &emojis;

    // The own pet's balloons, following it on this screen.
    auto ownBalloon = [&](const char* name, bool picture) -> EmojiBG& {
        GameObject& o = Node(e, plates, name);
        o.AddComponent<WorldAnchor>().worldOffset = {0, 0.3f, 0};
        // An invisible square of 8 units that gives the balloon a rectangle to hang from, since
        // there is no name plate behind the player's own balloons.
        auto& spot = o.AddComponent<Image>();
        spot.rect.size = {8, 8};
        spot.color = Color{0, 0, 0, 0};
        spot.blocksPointer = false;
        spot.interactable = false;
        EmojiBG& bg = Balloon(e, o, std::string(name) + "BG", picture, {0, -4});
        bg.emojiContainer = &emojis;
        return bg;
    };
    EmojiBG& ownIcon = ownBalloon("playerEmoji_icon", true);
    EmojiBG& ownWord = ownBalloon("playerEmoji_word", false);

    GameObject& canvas = e.CreateGameObject("Canvas");
    auto& ui = canvas.AddComponent<UIinOnline>();
    container.uiInOnline = &ui;
    ui.heartToast = &HeartToastTemplate();
    GameObject& safe = Node(e, canvas, "safeAreaPanel");
    safe.AddComponent<SafeArea>();
    safe.AddComponent<SetSafeArea>();
    ui.safeAreaPanel = &safe;

    auto& stick = Node(e, safe, "moveStick").AddComponent<Joystick>();
    stick.drives = Stick::Move;
    stick.mode = JoystickMode::Floating;
    stick.rect = RectLayout::At({0.0f, 1.0f}, {520, 420}, {0, 0});
    stick.radius = 80.0f;
    container.leftStick = &stick;
    auto& look = Node(e, safe, "rotateStick").AddComponent<Joystick>();
    look.drives = Stick::Rotate;
    look.mode = JoystickMode::Floating;
    // Between the move stick and the pet's buttons, so that no touch meant for a button turns the view.
    look.rect = RectLayout::At({1.0f, 1.0f}, {300, 340}, {-460, 0});
    look.radius = 80.0f;
    auto& zoom = Node(e, safe, "zoomStick").AddComponent<Joystick>();
    zoom.drives = Stick::Zoom;
    zoom.mode = JoystickMode::Fixed;
    // The ring is drawn at 1.3 times the radius round the middle: sized so that all of it stays in
    // the rect, clear of the screen's edge, the home button and the move stick.
    zoom.rect = RectLayout::At({0.0f, 0.0f}, {130, 186}, {14, 110});
    // 50 × 1.3 × 2 = 130, exactly the width of the rectangle above. A larger radius needs a wider
    // rectangle.
    zoom.radius = 50.0f;
    // The container holds the rig under a more general type. If it is a different rig or there is
    // none, the cast gives null and the zoom stick is left unconnected.
    if (auto* rig = dynamic_cast<MainCamParent_Online*>(container.mcp)) rig->zoomStick = &zoom;

    // The status of the own pet; the way home comes last (below).
    GameObject& status = Node(e, safe, "statusPanel");
    auto& statusBack = status.AddComponent<Panel>();
    statusBack.rect = RectLayout::At({0.0f, 0.0f}, {330, 84}, {120, 16});
    statusBack.cornerRadius = 24;
    statusBack.shadow = false;
    statusBack.color = Color{1.0f, 0.973f, 0.925f, 0.92f};
    auto& nameTxt = Text(e, status, "playerNameTxt", "", RectLayout::At({0.0f, 0.0f}, {300, 40}, {18, 6}), 28);
    nameTxt.alignment = {0.0f, 0.5f};
    nameTxt.bold = true;
    nameTxt.outlineColor = Color{0.3f, 0.2f, 0.2f, 0.45f};
    ui.playerNameTxt = &nameTxt;
    auto& sexLevel = Text(e, status, "playerSexLevelTxt", "", RectLayout::At({0.0f, 1.0f}, {300, 34}, {18, -6}), 22);
    sexLevel.alignment = {0.0f, 0.5f};
    ui.playerSexLevelTxt = &sexLevel;

    // Chat, on the right under the player list button.
    auto& chat = canvas.AddComponent<ChatManager>();
    chat.container = &container;
    container.chatManager = &chat;
    // Has no handler yet, because the dialog it opens is made further down; it is set once the
    // player list is complete.
    Button& listBtn = Btn(e, safe, "PlayerListBtn", "", RectLayout::At({0.0f, 0.0f}, {150, 84}, {466, 16}),
                          ui_colors::kTeal, nullptr);
    listBtn.cornerRadius = 24;
    static const TextureRef heads = HeadSign(false);
    Picture(e, listBtn.gameObject(), "playersIcon", RectLayout::At({0.0f, 0.5f}, {58, 58}, {14, 0}), heads);
    auto& count = Text(e, listBtn.gameObject(), "playerCountTxt", "1", RectLayout::At({1.0f, 0.5f}, {64, 60}, {-12, 0}), 34);
    count.bold = true;
    count.color = ui_colors::kWhite;
    chat.playerCountTxt = &count;

    GameObject& chatPanel = Node(e, safe, "chatPanel");
    auto& chatBack = chatPanel.AddComponent<Panel>();
    chatBack.rect = RectLayout::At({1.0f, 0.0f}, {440, 262}, {-16, 76});
    chatBack.cornerRadius = 22;
    chatBack.shadow = false;
    chatBack.color = Color{0.12f, 0.1f, 0.1f, 0.5f};
    auto& log = Text(e, chatPanel, "chatTxt", "", RectLayout::At({0.0f, 0.0f}, {380, 172}, {16, 10}), 22);
    log.alignment = {0.0f, 0.0f};
    log.color = ui_colors::kWhite;
    log.outlineColor = Color{0, 0, 0, 0.5f};
    chat.chatTxt = &log;
    auto& field = Node(e, chatPanel, "inputField").AddComponent<InputField>();
    field.rect = RectLayout::At({0.0f, 1.0f}, {280, 60}, {12, -12});
    field.fontSize = 24;
    // Limits one message to 60 characters at the point of typing.
    field.characterLimit = 60;
    field.placeholder = L::DynamicLocalize("Say something...", "メッセージ...", "Escribe algo...", "Напишите...");
    chat.inputField = &field;
    Button& send = Btn(e, chatPanel, "submitBtn", L::DynamicLocalize("Send", "送信", "Enviar", "Отпр."),
                       RectLayout::At({1.0f, 1.0f}, {124, 60}, {-12, -12}), ui_colors::kCoral,
                       [&chat] { chat.SendBtn_OnClick(); });
    send.cornerRadius = 20;
    send.fontSize = 24;
    chat.submitBtn = &send;
    Button& hide = Btn(e, chatPanel, "hideChatBtn", "✕", RectLayout::At({1.0f, 0.0f}, {52, 52}, {-8, 8}), kGrey,
                       [&chat] { chat.SwitchDisp(false); });
    hide.cornerRadius = 26;
    // These are the objects that belong to the open chat. The show button stands in the same
    // corner as the panel and starts hidden, because the panel starts open.
    chat.chatUIs = {&chatPanel};
    Button& show = Btn(e, safe, "showBtn", L::DynamicLocalize("Chat", "チャット", "Chat", "Чат"),
                       RectLayout::At({1.0f, 0.0f}, {150, 70}, {-16, 76}), Color{0.2f, 0.16f, 0.15f, 0.7f},
                       [&chat] { chat.SwitchDisp(true); });
    show.cornerRadius = 22;
    show.fontSize = 26;
    chat.showBtn = &show.gameObject();
    show.gameObject().SetActive(false);

    // The pet's controls at the bottom right.
    GameObject& dialogs = Node(e, canvas, "dialogLayer");
    auto [motionDialog, motionCard] = MakeDialog<MotionDialog>(
        e, dialogs, "motionDialog", {880, 620}, L::DynamicLocalize("Motions", "モーション", "Movimientos", "Движения"));
    auto [emojiDialog, emojiCard] = MakeDialog<EmojiDialog>(
        e, dialogs, "emojiDialog", {880, 560}, L::DynamicLocalize("Emoji", "スタンプ", "Emojis", "Эмодзи"));
    auto [listDialog, listCard] = MakeDialog<PlayerListDialog>(
        e, dialogs, "playerListDialog", {860, 600}, L::DynamicLocalize("Players", "プレイヤー", "Jugadores", "Игроки"));

    // Position 8 is id 14, the paw, and position 0 below is id 6, the smile. Both depend on the
    // order in EmojiPictures.
    static const TextureRef pawIcon = pictures[8];
    Button* jump = &Btn(e, safe, "jumpBtn", L::DynamicLocalize("Jump", "ジャンプ", "Saltar", "Прыжок"),
                        RectLayout::At({1.0f, 1.0f}, {150, 150}, {-40, -40}),
                        ui_colors::kCoral, [&ui] { ui.JumpBtn(); });
    jump->cornerRadius = 75;
    jump->fontSize = 30;
    // The handlers copy the dialog pointer under a new name: the names from the pair above are
    // structured bindings, which a lambda could not capture directly before C++20, and they end
    // with this function while the button stays.
    auto [motionBtn, motionWait] =
        WaitButton(e, safe, "motionBtn", pawIcon, RectLayout::At({1.0f, 1.0f}, {116, 116}, {-210, -52}),
                   ui_colors::kTeal, 2.0f, [d = motionDialog] { d->Open(); });
    auto [emojiBtn, emojiWait] =
        WaitButton(e, safe, "emojiBtn", pictures[0], RectLayout::At({1.0f, 1.0f}, {116, 116}, {-210, -214}),
                   ui_colors::kTeal, 3.0f, [d = emojiDialog] { d->Open(); });

    // Flight: up, down and land, in place of the motion and jump buttons.
    auto& nekopter = canvas.AddComponent<NekopterOnline>();
    nekopter.container = &container;
    nekopter.motionDialog = motionDialog;
    nekopter.motionBtn = &motionBtn->gameObject();
    nekopter.jumpBtn = &jump->gameObject();
    Button& up = Btn(e, safe, "UpBtn", "▲", RectLayout::At({1.0f, 1.0f}, {120, 110}, {-40, -180}), ui_colors::kCoral,
                     [&nekopter] { nekopter.TapUp(); });
    Button& down = Btn(e, safe, "DownBtn", "▼", RectLayout::At({1.0f, 1.0f}, {120, 110}, {-40, -50}),
                       ui_colors::kCoral, [&nekopter] { nekopter.TapDown(); });
    Button& land = Btn(e, safe, "FinishBtn", L::DynamicLocalize("Land", "着地", "Aterrizar", "Сесть"),
                       RectLayout::At({1.0f, 1.0f}, {160, 90}, {-178, -60}), ui_colors::kTeal,
                       [&nekopter] { nekopter.FinishBtn(); });
    land.fontSize = 26;
    // The three flight buttons begin hidden and are gathered in nekopterUIs. They take the place
    // of the jump and motion buttons, so the two sets overlap and should not be visible together.
    for (Button* b : {&up, &down, &land}) {
        b->cornerRadius = 28;
        b->gameObject().SetActive(false);
        nekopter.nekopterUIs.push_back(&b->gameObject());
    }
    nekopter.upBtn = &up;
    nekopter.downBtn = &down;

    // The door and stair button.
    auto& act = Node(e, safe, "actBtn").AddComponent<ActBtn_Online>();
    act.container = &container;
    act.sp_door = DoorPicture();
    act.sp_stair = StairPicture();
    Button& actFace = act.gameObject().AddComponent<Button>();
    actFace.rect = RectLayout::At({1.0f, 1.0f}, {116, 116}, {-336, -52});
    actFace.color = Color{1.0f, 0.8f, 0.35f, 1.0f};
    actFace.cornerRadius = 58;
    actFace.onClick = [&act] { act.OnClick(); };
    act.icon = &Picture(e, act.gameObject(), "actIcon", RectLayout::At({0.5f, 0.5f}, {80, 80}), act.sp_door);
    // Hidden until there is something to act on; the door picture is just the first one set.
    act.gameObject().SetActive(false);
    container.actBtn = &act;

    // The lists.
    GameObject* content = nullptr;
    // Inside 820 units there is room for six cells of 116 with gaps of 10, which take 746; a
    // seventh would need 872. The list begins 90 down, below the title, and ends 20 above the
    // card's lower edge, as in the other two dialogs.
    List(e, *motionCard, "motionList", RectLayout::At({0.5f, 0.0f}, {820, 510}, {0, 90}), ListLayout::Grid, {116, 116},
         content);
    motionDialog->content = &content->transform();
    // The template stores the builder and not a finished row, so rows can be made when the dialog
    // needs them.
    motionDialog->itemTemplate = Prefab{"ItemBtn_Motion", BuildMotionRow};
    motionDialog->container = &container;
    static const std::vector<TextureRef> motionIcons = MotionIcons();
    motionDialog->icons = motionIcons;
    motionDialog->btnWait = motionWait;
    motionDialog->nekopterOnline = &nekopter;
    // Needs the list to be complete, so this stays below the loop that gathers the flight buttons.
    motionDialog->nekopterUIs = nekopter.nekopterUIs;
    motionDialog->motionBtn = &motionBtn->gameObject();
    motionDialog->jumpBtn = &jump->gameObject();
    container.motionDialog = motionDialog;

    // From here content points to the emoji list; the motion dialog has already taken its own
    // pointer.
    List(e, *emojiCard, "emojiList", RectLayout::At({0.5f, 0.0f}, {820, 450}, {0, 90}), ListLayout::Grid, {168, 104},
         content);
    emojiDialog->content = &content->transform();
    emojiDialog->itemTemplate = Prefab{"ItemBtn_Emoji", BuildEmojiRow};
    emojiDialog->container = &container;
    emojiDialog->emojiContainer = &emojis;
    emojiDialog->btnWait = emojiWait;
    emojiDialog->playerEmoji_icon = &ownIcon;
    emojiDialog->playerEmoji_word = &ownWord;

    List(e, *listCard, "playerList", RectLayout::At({0.5f, 0.0f}, {800, 490}, {0, 90}), ListLayout::Vertical, {780, 92},
         content);
    listDialog->content = &content->transform();
    listDialog->itemTemplate = Prefab{"ItemBtn_PlayerList", BuildPlayerRow};
    listDialog->container = &container;
    container.playerListDialog = listDialog;
    // The handler left open when the button was made; the dialog now has its content, template and
    // container.
    listBtn.onClick = [d = listDialog] { d->Open(); };

    // Made last under the canvas: nothing shows through until the pet is in.
    GameObject& connecting = Node(e, canvas, "connectingPanel");
    auto& cover = connecting.AddComponent<Image>();
    cover.rect = RectLayout::Fill();
    cover.color = ui_colors::kCream;
    Text(e, connecting, "connectingPanelTxt",
         L::DynamicLocalize("Connecting...", "接続中...", "Conectando...", "Подключение..."),
         RectLayout::At({0.5f, 0.5f}, {900, 70}, {0, 0}), 40);
    // Left visible here. Taking the cover away is up to whoever holds this pointer.
    ui.connectingPanel = &connecting;
    // The way home stays over the cover, so that a room that never answers can still be left.
    GameObject& top = Node(e, canvas, "homeArea");
    // The safe area is set up again because this layer is not inside safeAreaPanel. The button
    // ends at x = 108, and the status panel there starts at 120, so the two stand side by side.
    top.AddComponent<SafeArea>();
    top.AddComponent<SetSafeArea>();
    Btn(e, top, "HomeBtn", "⌂", RectLayout::At({0.0f, 0.0f}, {92, 84}, {16, 16}), ui_colors::kTeal,
        [&ui] { ui.HomeBtn(); })
        .cornerRadius = 24;
    // While the pet works the stick stays (without touches), the rest steps aside, the way home too.
    ui.operateObjs = {&stick.gameObject(), &jump->gameObject(), &motionBtn->gameObject(), &emojiBtn->gameObject(),
                      &top};
    return ui;
}

void BuildOnlineMusic(Engine& e) {
    static const std::vector<std::string> tracks = {"Online", "Mission"};
    // Makes sure each track can be found under BGM/. A clip already there is kept; otherwise the
    // one under Music/ is registered a second time under the BGM/ name. When neither exists
    // nothing is registered. Running this again on a later visit changes nothing for tracks
    // already found.
    for (const std::string& t : tracks)
        if (!Resources::Load<AudioClip>("BGM/" + t))
            if (auto clip = Resources::Load<AudioClip>("Music/" + t)) Resources::Register<AudioClip>("BGM/" + t, clip);
    // The object takes the name BGMManager defines, so code that looks the music up by that name
    // finds this one.
    GameObject& o = e.CreateGameObject(BGMManager::kObjectName);
    auto& src = o.AddComponent<AudioSource>();
    src.clip = Resources::Load<AudioClip>("BGM/" + tracks[0]);
    src.logKind = "music";
    auto& bgm = o.AddComponent<BGMOnline>();
    bgm.aud = &src;
    bgm.paths = tracks;
    // One volume per path, in the same order: 0.55 for Online and 0.5 for Mission. A new track
    // needs an entry in both lists.
    bgm.vols = {0.55f, 0.5f};
}

}  // namespace purr::scenes

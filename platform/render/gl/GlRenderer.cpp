// The renderer on OpenGL 3.3 core / OpenGL ES 3.0.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/diag/Log.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/Shaders.h"
#include "platform/scene/Engine.h"

namespace purr::platform {

using namespace gl;

namespace {

// Over the shadow distance in front of the camera a texel is about a centimetre: fine enough for
// paws, and a quarter of the clearing and drawing of a map twice the size.
constexpr int kShadowMapSize = 1024;
constexpr std::size_t kBatchMaxVertices = 4096;  // bigger meshes draw alone: copying them every frame costs more
// CollectGarbage looks only on every 60th frame, so a copy really goes 181 to 240 frames after its
// last use. One last used in frame 59 goes in frame 240, one last used in frame 60 stays until
// frame 300.
constexpr std::uint64_t kForgetAfterFrames = 180;
// A renderer that has kept its place this many frames joins the still batches, built once and kept.
constexpr std::uint64_t kSettleFrames = 60;

glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// A linked program with its uniform locations, each asked of the driver once and then found by
// name. A name the linker dropped gives -1, which is remembered too; glUniform calls ignore that
// location, so an unused uniform does no harm. The locations belong to this link of the program
// and must be emptied if `id` is ever replaced.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;
    GLint operator[](const char* name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        const GLint loc = glGetUniformLocation(id, name);
        locations.emplace(name, loc);
        return loc;
    }
};

// Returns 0 on failure, with the stage and the driver's message in `error` and the shader object
// already deleted. The message is cut at 2047 characters. OpenGL copies the source text, so the
// string need not outlive the call.
GLuint CompileStage(GLenum stage, const std::string& source, const char* name, std::string* error) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error)
            *error = std::string("shader ") + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                     " does not compile: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Compiles both stages and links them. A vertex stage is thrown away when its fragment stage
// fails. After a failed link the program's id stays in `p`, where Impl's destructor finds and
// deletes it.
bool Build(Program& p, const ShaderPair& pair, bool es, std::string* error) {
    GLuint vs = CompileStage(GL_VERTEX_SHADER, StageSource(pair.vertex, false, es), pair.name, error);
    if (!vs) return false;
    GLuint fs = CompileStage(GL_FRAGMENT_SHADER, StageSource(pair.fragment, true, es), pair.name, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    // The stages are still attached, so this only marks them; the driver lets them go together
    // with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        if (error) *error = std::string("shader ") + pair.name + " does not link: " + log;
        return false;
    }
    return true;
}

// Buffers of one mesh or batch on the GPU. A version of all ones means nothing has been uploaded
// yet, so the first comparison in MeshFor fails and uploads. Batches leave the version alone and
// compare Batch::signature instead.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    // May be larger than the data in them: Upload leaves room to grow for batches that are rebuilt
    // often.
    GLsizeiptr vertexBytes = 0, indexBytes = 0;  // of the buffers' storage
    std::uint64_t version = ~0ull;
    std::uint64_t lastFrame = 0;
};

struct GpuTexture {
    GLuint id = 0;
    std::uint64_t version = ~0ull;
    std::uint64_t lastFrame = 0;
    bool keep = false;  // Texture::keepOnGpu: maybe the only copy, never forgotten
};

// Opaque renderers of one material (and one shadow setting), merged in world space.
struct Batch {
    GpuMesh mesh;
    // Hash of the members' meshes, mesh versions and places, in order. While it matches, the
    // merged copy is used as it stands.
    std::uint64_t signature = 0;
    Bounds bounds;
    MaterialRef material;
    bool castShadows = true, receiveShadows = true;
    bool still = false;  // of renderers that have kept their place a while
    int members = 0;
    int triangles = 0;
};

// One corner of a sprite. The field offsets are handed to OpenGL in Init as attributes 0, 1 and 2,
// so a change here needs one there.
struct SpriteVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

struct Stream {
    GLuint vao = 0, vbo = 0;
};

// Makes the three objects and records the layout of Vertex as attributes 0 to 3. A vertex array
// remembers its index buffer and, for each attribute, the vertex buffer bound when the attribute
// was set; that is why both are bound after the vertex array, and why DrawMesh later needs to bind
// only the vertex array.
void SetupMeshVao(GpuMesh& m) {
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    constexpr GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

// `reuse`: written into the storage it has when it fits (a batch built again each frame, whose size
// changes as members come into view and go), so the driver does not make new storage every frame.
void Upload(GpuMesh& m, const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices,
            bool reuse = false) {
    if (!m.vao) SetupMeshVao(m);
    glBindVertexArray(m.vao);
    // Keeps the storage when the data fits and fills more than half of it, else makes new storage
    // with a quarter to spare. With 1000 bytes held, 501 to 1000 are written in place; 1100 make
    // storage of 1375; 400 shrink it to 500. Without `reuse` the storage is exactly the data's
    // size.
    auto put = [reuse](GLenum target, GLsizeiptr bytes, const void* data, GLsizeiptr& storage) {
        if (reuse && bytes <= storage && bytes > storage / 2) {
            glBufferSubData(target, 0, bytes, data);
            return;
        }
        storage = reuse ? bytes + bytes / 4 : bytes;
        // The source holds only `bytes` bytes. When the storage is larger, it is made empty and
        // filled by the next line, since handing the pointer over here would read past the
        // vector's end.
        glBufferData(target, storage, storage == bytes ? data : nullptr, GL_DYNAMIC_DRAW);
        if (storage != bytes) glBufferSubData(target, 0, bytes, data);
    };
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    put(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), m.vertexBytes);
    put(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
        m.indexBytes);
    glBindVertexArray(0);
    m.indexCount = static_cast<GLsizei>(indices.size());
}

// Deletes what exists and resets the record, so a later Upload starts again from SetupMeshVao and
// MeshFor sees a version that matches nothing.
void Free(GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    m = GpuMesh{};
}

// Six planes of a view-projection, to skip what the camera cannot see.
struct Frustum {
    std::array<glm::vec4, 6> planes;
    explicit Frustum(const glm::mat4& m) {
        // glm stores columns, so the transpose makes t[i] row i of the matrix. A point is inside
        // when -w <= x <= w, and likewise for y and z. Written as w + x >= 0 and w - x >= 0, those
        // are sums and differences of rows. The planes are not normalised: their sign can be used,
        // their distance cannot.
        const glm::mat4 t = glm::transpose(m);
        planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    }
    bool Sees(const Bounds& b) const {
        if (b.IsEmpty()) return false;
        for (const glm::vec4& p : planes) {
            // The box corner that lies farthest along the plane's normal. If even that one is
            // behind the plane, the whole box is outside. A box beyond a corner of the view can
            // still pass every plane, so the answer may be a needless draw but not a missing one.
            const glm::vec3 far(p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y, p.z >= 0 ? b.max.z : b.min.z);
            if (glm::dot(glm::vec3(p), far) + p.w < 0) return false;
        }
        return true;
    }
};

// Folds one value into a running hash. The order of the calls counts, so the same members in
// another order give another signature and the batch is built again.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}
// Hashes the floats' bits rather than their values, so the smallest change of place counts as one,
// and so does 0 turning into -0.
std::uint64_t MixMatrix(std::uint64_t h, const glm::mat4& m) {
    const float* f = glm::value_ptr(m);
    for (int i = 0; i < 16; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, &f[i], sizeof bits);
        h = Mix(h, bits);
    }
    return h;
}

// The picture of the particle shapes, in four cells: soft dot, heart, star, drop.
std::vector<std::uint8_t> MakeParticleAtlas(int size) {
    // Cells run left to right, then down: index cy * 2 + cx. AtlasCell cuts the picture up by the
    // same rule, so the two must change together.
    const int cell = size / 2;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * size * 4, 0);
    // The curve (x² + y² - 1)³ - x²y³ = 0, which is negative or zero inside the heart.
    auto heart = [](float x, float y) {
        y = -y * 1.15f + 0.15f;  // point down, centred
        x *= 1.15f;
        const float a = x * x + y * y - 1.0f;
        return a * a * a - x * x * y * y * y <= 0.0f;
    };
    auto star = [](float x, float y) {
        // Five points, inner radius 0.45: inside when within the wedge's edge.
        const float angle = std::atan2(x, -y);
        const float sector = 2.0f * std::numbers::pi_v<float> / 5.0f;
        // Folds the circle into one 72 degree wedge, so that a single edge has to be tested.
        // Adding ten sectors keeps fmod's input positive. An angle of 100 degrees becomes 820,
        // leaves 28 after fmod, then -8, then 8: eight degrees off the axis of the nearest point.
        float a = std::fmod(angle + 10.0f * sector, sector) - sector * 0.5f;
        a = std::abs(a);
        const float r = std::sqrt(x * x + y * y);
        const glm::vec2 outer(0.0f, 0.95f);
        const glm::vec2 inner(std::sin(sector * 0.5f) * 0.42f, std::cos(sector * 0.5f) * 0.42f);
        const glm::vec2 p(std::sin(a) * r, std::cos(a) * r);
        const glm::vec2 edge = outer - inner;
        // The cross product tells on which side of the line from the inner to the outer corner the
        // sample lies; zero or less is inside. What falls within the inner radius is filled
        // without asking.
        return (p.x - inner.x) * edge.y - (p.y - inner.y) * edge.x <= 0.0f || r < 0.42f;
    };
    for (int cy = 0; cy < 2; ++cy)
        for (int cx = 0; cx < 2; ++cx) {
            const int which = cy * 2 + cx;
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell; ++x) {
                    float alpha = 0.0f;
                    // Sixteen samples a texel, averaged, soften the hard edge of the heart and the
                    // star: a texel with 8 samples inside gets alpha 0.5, stored as 128.
                    constexpr int kSub = 4;
                    for (int sy = 0; sy < kSub; ++sy)
                        for (int sx = 0; sx < kSub; ++sx) {
                            // Maps the sample to -1..1 across its cell, with v growing downwards
                            // like the rows.
                            const float u = ((static_cast<float>(x) + (sx + 0.5f) / kSub) / cell) * 2.0f - 1.0f;
                            const float v = ((static_cast<float>(y) + (sy + 0.5f) / kSub) / cell) * 2.0f - 1.0f;
                            const float r = std::sqrt(u * u + v * v);
                            float a = 0.0f;
                            if (which == 0)
                                a = std::pow(std::clamp(1.0f - r, 0.0f, 1.0f), 1.5f);
                            else if (which == 1)
                                a = heart(u * 1.1f, v * 1.1f) ? 1.0f : 0.0f;
                            else if (which == 2)
                                a = star(u * 1.05f, v * 1.05f) ? 1.0f : 0.0f;
                            else
                                a = std::clamp(1.0f - std::abs(u) / 0.35f, 0.0f, 1.0f) *
                                    std::clamp(1.0f - std::abs(v), 0.0f, 1.0f);
                            alpha += a;
                        }
                    alpha /= kSub * kSub;
                    std::uint8_t* p = &px[(static_cast<std::size_t>(cy * cell + y) * size + cx * cell + x) * 4];
                    // White even where alpha is zero, so linear filtering at a shape's edge does
                    // not mix in black.
                    p[0] = p[1] = p[2] = 255;
                    p[3] = static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
                }
        }
    return px;
}

// Corners of a shape's cell as left, top, right, bottom: number 2 gives (0, 0.5, 0.5, 1). The
// enum's numbers pick the cell, so they must keep the order in which MakeParticleAtlas draws.
glm::vec4 AtlasCell(ParticleShape shape) {
    const int i = static_cast<int>(shape);
    const float x = static_cast<float>(i % 2) * 0.5f, y = static_cast<float>(i / 2) * 0.5f;
    return {x, y, x + 0.5f, y + 0.5f};
}

// Guards the culling as well as the picture: comparisons with NaN are false, so the "< 0" test of
// a frustum plane would not turn such a matrix away.
bool Finite(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r])) return false;
    return true;
}

// What DrawShadowMap hands to the cameras. The default value means no shadows: SetLitFrame then
// binds the one-texel map and the strength is zero.
struct ShadowView {
    bool on = false;
    GLuint map = 0;
    glm::mat4 lightViewProj{1.0f};
    float strength = 0.0f;
};

// The offscreen picture. `fbo` with its colour texture is always made; the multisampled set exists
// only when `samples` is above zero. In that case drawing goes into the multisampled set and
// ReadPixels resolves it into `color`.
struct Target {
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
    GLuint fbo = 0, color = 0, depth = 0;
    glm::ivec2 size{0};
    int samples = 0;
};

}  // namespace

// The renderer's state, living from Init to the destructor. DrawScene sets the order: a new frame
// number, the shadow map, each camera in turn, then CollectGarbage. GPU copies are found by the id
// of their mesh or texture and stamped with the frame that used them. The scratch vectors are
// shared between calls to save allocations: PrepareBatches fills them afresh for each batch, and
// DrawSprites empties the sprite list when it has drawn it.
struct Renderer::Impl {
    bool es = false;
    bool batching = true;
    std::uint64_t frame = 0;
    Program lit, shadow, sky, sprite, ui;
    GLuint emptyVao = 0;
    GLuint white = 0, particleAtlas = 0, dummyShadow = 0;
    GLuint shadowFbo = 0, shadowMap = 0;
    // The size in use, which SetShadowMapSize may lower. Viewport, texel size and blits must use
    // this and not the constant.
    int shadowSize = kShadowMapSize;
    Stream sprites, uiStream;
    GLuint uiIbo = 0;
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    std::unordered_map<std::uint64_t, Batch> batches;  // by material id and shadow flags
    // Where each transform stands this frame, worked out once for all renderers and passes.
    std::unordered_map<const Transform*, glm::mat4> worldOf;
    // How long a renderer has kept its place. A `seenFrame` of 0 means not met before, which works
    // because DrawScene raises the frame number to 1 before the first drawing.
    struct Track {
        glm::mat4 world{0.0f};
        std::uint64_t movedFrame = 0, seenFrame = 0;
        bool moving = true;
    };
    std::unordered_map<const MeshRenderer*, Track> tracks;
    // The still casters' depth, drawn again only when they or the light's view change.
    GLuint stillFbo = 0, stillMap = 0;
    // Hash of everything drawn into the still map: its size, the light's view, and each still
    // batch and lone caster in sight.
    std::uint64_t stillSignature = 0;
    bool stillValid = false;
    std::vector<Vertex> scratchVertices;
    std::vector<std::uint32_t> scratchIndices;
    // Points into `worldOf`. An unordered_map leaves its elements where they are when it grows, so
    // the pointers hold until the map is cleared for the next frame.
    std::vector<const glm::mat4*> matrices;
    std::vector<SpriteVertex> spriteScratch;
    Target offscreen;
    bool offscreenBound = false;
    GLenum frontFace = GL_CW;  // of the pass being drawn
    FrameStats stats;
    double time = 0;

    bool Init(std::string* error);
    ~Impl();

    const glm::mat4& World(const Transform& t);
    bool Moving(const MeshRenderer& r, const glm::mat4& world);
    GpuMesh* MeshFor(const Mesh& mesh);
    GLuint TextureFor(const Texture& texture);
    GLuint RenderIcon(const Texture& texture, GLuint into);
    void CollectGarbage();

    ShadowView DrawShadowMap(Engine& engine, const RenderSettings& settings, Light* sun);
    void DrawCamera(Engine& engine, Camera& camera, const RenderSettings& settings, Light* sun, const ShadowView& sv,
                    glm::ivec2 pixelSize);
    void SetLitFrame(const glm::mat4& viewProj, const glm::vec3& cameraPos, const RenderSettings& settings, Light* sun,
                     const ShadowView& sv);
    void SetMaterial(const Material& m, bool receiveShadows, float shadowStrength);
    void DrawMesh(const GpuMesh& m, const glm::mat4& model, Program& p, bool normals);
    // `sees`: the pass's view; a moving member it cannot see is left out of its batch.
    std::vector<Batch*> PrepareBatches(const std::vector<MeshRenderer*>& members, std::vector<MeshRenderer*>& alone,
                                       const Frustum& sees, bool shadowPass = false);
    void DrawSprites(GLuint texture, const glm::mat4& viewProj, bool additive);
    void BindTarget(glm::ivec2 pixelSize);
};

// Needs the context to be current, as each object is deleted through it. OpenGL ignores the name 0
// in these lists, so objects that were not made need no test of their own.
Renderer::Impl::~Impl() {
    for (auto& [_, m] : meshes) Free(m);
    for (auto& [_, b] : batches) Free(b.mesh);
    for (auto& [_, t] : textures) glDeleteTextures(1, &t.id);
    GLuint tex[] = {white, particleAtlas, dummyShadow, shadowMap, stillMap};
    glDeleteTextures(5, tex);
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    if (stillFbo) glDeleteFramebuffers(1, &stillFbo);
    for (Program* p : {&lit, &shadow, &sky, &sprite, &ui})
        if (p->id) glDeleteProgram(p->id);
    GLuint vaos[] = {emptyVao, sprites.vao, uiStream.vao};
    glDeleteVertexArrays(3, vaos);
    GLuint bufs[] = {sprites.vbo, uiStream.vbo, uiIbo};
    glDeleteBuffers(3, bufs);
    Target& t = offscreen;
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.msaaFbo) glDeleteFramebuffers(1, &t.msaaFbo);
    GLuint rbs[] = {t.msaaColor, t.msaaDepth, t.depth};
    glDeleteRenderbuffers(3, rbs);
    if (t.color) glDeleteTextures(1, &t.color);
}

namespace {
// `rgba` may be null, which gives storage of the size without content, for pictures that are drawn
// into. There are no mipmaps, so the minifying filter must be one that does not ask for them, or
// the texture would count as incomplete. The new texture stays bound on the active unit.
GLuint MakeTexture(int w, int h, const void* rgba, bool smooth, bool repeat) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows follow each other without padding, whatever the width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    return id;
}

GLuint MakeDepthTexture(int size) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling returns the result of a depth comparison instead of the depth: lit when the tested
    // depth is at most the stored one. Together with the linear filter this blends the results of
    // neighbouring texels and softens shadow edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    return id;
}
}  // namespace

bool Renderer::Impl::Init(std::string* error) {
    // Has to come first: every OpenGL call after it goes through a pointer that this fills.
    if (!gl::Load(error)) return false;
    es = gl::IsEs();
    for (auto [program, pair] : {std::pair{&lit, &kLitShader}, std::pair{&shadow, &kShadowShader},
                                 std::pair{&sky, &kSkyShader}, std::pair{&sprite, &kSpriteShader},
                                 std::pair{&ui, &kUiShader}})
        if (!Build(*program, *pair, es, error)) return false;

    // The core profile refuses to draw without a vertex array bound, even when no attribute is
    // read. The sky uses this one.
    glGenVertexArrays(1, &emptyVao);
    const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
    // Stands in wherever a material or widget has no texture, so that the shader can sample one in
    // each case.
    white = MakeTexture(1, 1, whitePixel, false, false);
    const int atlasSize = 256;
    const auto atlas = MakeParticleAtlas(atlasSize);
    particleAtlas = MakeTexture(atlasSize, atlasSize, atlas.data(), true, false);

    // A one-texel map at the far plane: "lit everywhere" where there is no shadow to sample.
    dummyShadow = MakeDepthTexture(1);
    // Only needed for the clear, which writes the default depth of 1, the far plane. Deleting the
    // framebuffer afterwards leaves the texture as it is.
    GLuint dummyFbo = 0;
    glGenFramebuffers(1, &dummyFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, dummyFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, dummyShadow, 0);
    GLenum none = GL_NONE;
    // With a depth attachment alone there is no colour to write. Desktop OpenGL can call a
    // framebuffer incomplete when its draw or read buffer names a colour attachment that is not
    // there, hence this call and the glReadBuffer ones below.
    glDrawBuffers(1, &none);
    glClear(GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &dummyFbo);

    shadowMap = MakeDepthTexture(kShadowMapSize);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    stillMap = MakeDepthTexture(kShadowMapSize);
    glGenFramebuffers(1, &stillFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, stillFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, stillMap, 0);
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        if (error) *error = "the shadow map cannot be drawn into on this driver";
        return false;
    }

    // Sprite stream: position, uv, colour.
    glGenVertexArrays(1, &sprites.vao);
    glGenBuffers(1, &sprites.vbo);
    glBindVertexArray(sprites.vao);
    glBindBuffer(GL_ARRAY_BUFFER, sprites.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, color)));

    // Widget stream, as ImGui lays its vertices out.
    glGenVertexArrays(1, &uiStream.vao);
    glGenBuffers(1, &uiStream.vbo);
    glGenBuffers(1, &uiIbo);
    glBindVertexArray(uiStream.vao);
    glBindBuffer(GL_ARRAY_BUFFER, uiStream.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    // Four bytes, normalised: 255 arrives in the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    return true;
}

// World matrix of a transform, computed through its parents and remembered until the next
// DrawScene. A parent shared by many children is worked out once. The reference stays good while
// more entries are added, but must not be kept beyond the frame.
const glm::mat4& Renderer::Impl::World(const Transform& t) {
    auto it = worldOf.find(&t);
    if (it != worldOf.end()) return it->second;
    // The same product as Transform::LocalToWorld, each parent worked out once.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
                            glm::scale(glm::mat4(1.0f), t.LocalScale());
    glm::mat4 m = t.Parent() ? World(*t.Parent()) * local : local;
    return worldOf.emplace(&t, m).first->second;
}

// Tells whether a renderer has changed place within the last 60 frames. One that last moved in
// frame 100 counts as moving up to frame 159 and as still from 160. One met for the first time
// counts as just moved.
bool Renderer::Impl::Moving(const MeshRenderer& r, const glm::mat4& world) {
    Track& t = tracks[&r];
    // The shadow pass and each camera ask again within a frame; they get the same answer, so a
    // renderer does not change groups between passes.
    if (t.seenFrame == frame) return t.moving;
    if (t.seenFrame == 0 || std::memcmp(&t.world, &world, sizeof world) != 0) t.movedFrame = frame;
    t.world = world;
    t.seenFrame = frame;
    t.moving = frame < t.movedFrame + kSettleFrames;
    return t.moving;
}

// GPU copy of a mesh, uploaded again when the mesh's version has changed. Null for a mesh without
// vertices or indices, which callers skip. The stamp on `lastFrame` is what keeps the copy from
// being collected.
GpuMesh* Renderer::Impl::MeshFor(const Mesh& mesh) {
    if (mesh.indices.empty() || mesh.vertices.empty()) return nullptr;
    GpuMesh& m = meshes[mesh.Id()];
    if (m.version != mesh.Version()) {
        Upload(m, mesh.vertices, mesh.indices);
        m.version = mesh.Version();
    }
    m.lastFrame = frame;
    return &m;
}

// OpenGL name of a texture, brought up to date first: an icon is drawn from its model, another
// picture is uploaded, and a deferred one is shaded by the call to Pixels. With no icon and no
// pixels, the copy already held stays in use, which is how a texture with keepOnGpu can drop its
// CPU side. If there is no copy either, the white texel is returned.
GLuint Renderer::Impl::TextureFor(const Texture& texture) {
    GpuTexture& t = textures[texture.Id()];
    t.lastFrame = frame;
    t.keep = texture.keepOnGpu;
    if (t.version == texture.Version() && t.id) return t.id;
    if (texture.icon) {
        t.id = RenderIcon(texture, t.id);
    } else if (!texture.Pixels().empty()) {
        // Made anew rather than refilled, since Replace may have changed the size.
        if (t.id) glDeleteTextures(1, &t.id);
        t.id = MakeTexture(texture.Width(), texture.Height(), texture.Pixels().data(), texture.smooth, texture.repeat);
    }
    // Set even when there was nothing to upload, as the pixels are gone on purpose for some
    // textures.
    t.version = texture.Version();
    return t.id ? t.id : white;
}

// Frees GPU copies that have gone unused for more than 180 frames. It erases map entries, so it
// may run only when no pointer to a mesh or batch is still in use; DrawScene calls it after the
// last camera.
void Renderer::Impl::CollectGarbage() {
    if (frame % 60 != 0) return;
    const auto stale = [&](std::uint64_t last) { return frame > last + kForgetAfterFrames; };
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (!stale(it->second.lastFrame)) {
            ++it;
            continue;
        }
        Free(it->second);
        it = meshes.erase(it);
    }
    for (auto it = batches.begin(); it != batches.end();) {
        if (!stale(it->second.mesh.lastFrame)) {
            ++it;
            continue;
        }
        Free(it->second.mesh);
        it = batches.erase(it);
    }
    std::erase_if(tracks, [&](const auto& entry) { return stale(entry.second.seenFrame); });
    for (auto it = textures.begin(); it != textures.end();) {
        if (!stale(it->second.lastFrame) || it->second.keep) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.id);
        it = textures.erase(it);
    }
}

// Draws with the program `p`, which must already be in use, since glUniform calls act on the
// current program. `normals` is false for the shadow pass, which then skips the normal matrix.
void Renderer::Impl::DrawMesh(const GpuMesh& m, const glm::mat4& model, Program& p, bool normals) {
    glUniformMatrix4fv(p["uModel"], 1, GL_FALSE, glm::value_ptr(model));
    if (normals) {
        // The inverse transpose keeps normals upright on their surface under uneven scale. Scaling
        // x by 2 turns the normal (1, 1, 0) into (0.5, 1, 0), while the plain matrix would give
        // (2, 1, 0).
        const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix3fv(p["uNormalMatrix"], 1, GL_FALSE, glm::value_ptr(n));
    }
    // A mirroring scale turns the winding round; face the other way for this draw only.
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
    if (mirrored) glFrontFace(frontFace == GL_CW ? GL_CCW : GL_CW);
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
    if (mirrored) glFrontFace(frontFace);
}

// Puts the lit program in use and sets what holds for a whole pass. It is called again after other
// programs have drawn, because SetMaterial and DrawMesh write to whichever program is current.
void Renderer::Impl::SetLitFrame(const glm::mat4& viewProj, const glm::vec3& cameraPos, const RenderSettings& settings,
                                 Light* sun, const ShadowView& sv) {
    glUseProgram(lit.id);
    glUniformMatrix4fv(lit["uViewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
    // Takes the light's clip space from -1..1 to the 0..1 of texture coordinates and depth: -1 *
    // 0.5 + 0.5 = 0, and 1 * 0.5 + 0.5 = 1.
    const glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    const glm::mat4 shadowMatrix = bias * sv.lightViewProj;
    glUniformMatrix4fv(lit["uShadowMatrix"], 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    glUniform2f(lit["uShadowTexel"], 1.0f / static_cast<float>(shadowSize), 1.0f / static_cast<float>(shadowSize));
    // Without a sun the direction is a fixed one and the light's colour below is black, so only
    // the ambient light remains. RenderIcon overwrites both afterwards.
    const glm::vec3 dir = sun ? glm::normalize(sun->transform().Forward()) : glm::normalize(glm::vec3(0.3f, -1.0f, 0.4f));
    glUniform3f(lit["uLightDir"], dir.x, dir.y, dir.z);
    const glm::vec3 lightColor = sun ? Rgb(sun->color) * sun->intensity : glm::vec3(0.0f);
    glUniform3f(lit["uLightColor"], lightColor.x, lightColor.y, lightColor.z);
    glUniform3f(lit["uAmbient"], settings.ambient.r, settings.ambient.g, settings.ambient.b);
    glUniform3f(lit["uCameraPos"], cameraPos.x, cameraPos.y, cameraPos.z);
    glUniform4f(lit["uFog"], settings.fogStart, settings.fogEnd, settings.fog ? 1.0f : 0.0f, 0.0f);
    glUniform3f(lit["uFogColor"], settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
    glUniform1i(lit["uTexture"], 0);
    glUniform1i(lit["uShadowMap"], 1);
    glActiveTexture(GL_TEXTURE1);
    // The shadow sampler always gets a depth texture, even where shadows are off.
    glBindTexture(GL_TEXTURE_2D, sv.on && sv.map ? sv.map : dummyShadow);
    // SetMaterial binds to the active unit without choosing it, so unit 0 has to be active again.
    glActiveTexture(GL_TEXTURE0);
}

// Per-draw state; expects SetLitFrame to have run, with the lit program current and unit 0 active.
void Renderer::Impl::SetMaterial(const Material& m, bool receiveShadows, float shadowStrength) {
    glUniform4f(lit["uColor"], m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform1f(lit["uLit"], m.lit ? 1.0f : 0.0f);
    glUniform1f(lit["uGloss"], m.gloss);
    // Unlit materials and renderers that take no shadow share the shader and simply get a strength
    // of zero.
    glUniform1f(lit["uShadowStrength"], receiveShadows && m.lit ? shadowStrength : 0.0f);
    // TextureFor may bind other textures while it uploads, but it finishes before this bind
    // happens.
    glBindTexture(GL_TEXTURE_2D, m.texture ? TextureFor(*m.texture) : white);
    if (m.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
}

// Sorts the renderers into groups and returns one merged batch for each group of two or more.
// Meshes over the vertex limit and groups of one are appended to `alone`, for the caller to draw
// singly. The pointers returned lead into `batches` and hold until an entry is erased there, so
// they are for the current pass only.
std::vector<Batch*> Renderer::Impl::PrepareBatches(const std::vector<MeshRenderer*>& members,
                                                   std::vector<MeshRenderer*>& alone, const Frustum& sees,
                                                   bool shadowPass) {
    // The shadow map takes a renderer's coarse shadow mesh where it has one.
    auto drawn = [shadowPass](const MeshRenderer* r) -> const Mesh& {
        return shadowPass && r->shadowMesh ? *r->shadowMesh : *r->mesh;
    };
    // Group by material and shadow flags, in the order renderers came. What moves keeps to groups
    // of its own, so the still ones keep their merged copy from frame to frame; so do renderers
    // with a shadow mesh (pets), one group per pass, and the unseen ones that only cast. A moving
    // batch is built again each frame anyway, so it holds only what the pass sees; where a pass
    // leaves some out (the clouds over the whole sky, out of the sun's box) it builds one of its own,
    // else both passes share one. The key's top four bits tell these copies apart.
    struct Group {
        std::uint64_t key;
        std::vector<MeshRenderer*> list;
        bool culled = false;
    };
    std::vector<Group> groups;
    std::unordered_map<std::uint64_t, std::size_t> groupIndex;
    for (MeshRenderer* r : members) {
        // Counts the mesh this pass draws, so a renderer with a small shadow mesh can be merged
        // for the shadows and drawn alone for the camera. Exactly 4096 vertices still merge.
        if (drawn(r).vertices.size() > kBatchMaxVertices) {
            alone.push_back(r);
            continue;
        }
        const glm::mat4& world = World(r->transform());
        const bool moving = Moving(*r, world);
        // The low four bits are flags, the material's id sits above them. Material 5, casting and
        // receiving shadows and moving, gives 80 + 8 + 4 + 2 = 94. Line up any new flag with the
        // test of bit 2 further down, which reads "moving" back out of the key.
        std::uint64_t key = r->material->Id() * 16 + (r->castShadows ? 8 : 0) + (r->receiveShadows ? 4 : 0) +
                            (moving ? 2 : 0) + (r->shadowsOnly ? 1 : 0);
        if (r->shadowMesh) key |= (shadowPass ? 2ull : 1ull) << 60;
        auto [it, inserted] = groupIndex.emplace(key, groups.size());
        if (inserted) groups.push_back({key, {}});
        Group& g = groups[it->second];
        // Only moving members are culled here. Leaving out a still one would change its batch's
        // signature as the view turns, and the kept copy would be merged again each time.
        if (moving && !sees.Sees(drawn(r).GetBounds().Transformed(world)))
            g.culled = true;
        else
            g.list.push_back(r);
    }
    auto keyOf = [shadowPass](const Group& g) {
        // Top bits of a key: 0 is shared by both passes, 1 and 2 are the camera's and the shadow
        // pass's copies of groups with a shadow mesh, 3 and 4 the shadow pass's and the camera's
        // copies of culled groups. A group that has a copy per pass already keeps its key when
        // culled.
        return g.key | (g.culled && !(g.key >> 60) ? (shadowPass ? 3ull : 4ull) << 60 : 0);
    };
    // A moving batch this pass no longer builds goes at once, before what replaces it is made (its
    // members have just settled, and the still batch is about to copy them all again).
    std::vector<std::uint64_t> keys;
    for (const Group& g : groups) keys.push_back(keyOf(g));
    for (auto it = batches.begin(); it != batches.end();) {
        const Batch& b = it->second;
        const std::uint64_t copy = it->first >> 60;
        const bool ours = shadowPass ? copy == 2 || copy == 3 : copy == 0 || copy == 1 || copy == 4;
        // Kept are still batches, the other pass's copies, those used this frame, and those about
        // to be used. The frame test matters for shared batches: the shadow pass or an earlier
        // camera may have built them moments ago.
        if (b.still || !ours || b.mesh.lastFrame == frame || std::find(keys.begin(), keys.end(), it->first) != keys.end()) {
            ++it;
            continue;
        }
        Free(it->second.mesh);
        it = batches.erase(it);
    }
    std::vector<Batch*> out;
    for (const Group& g : groups) {
        const std::vector<MeshRenderer*>& list = g.list;
        const std::uint64_t key = keyOf(g);
        // Every member was moving and out of sight.
        if (list.empty()) continue;
        // A copy of a single mesh would save no draw call.
        if (list.size() == 1) {
            alone.push_back(list.front());
            continue;
        }
        // Material colours and textures are left out of the signature on purpose: they are applied
        // when the batch is drawn, so changing them needs no new merge.
        std::uint64_t signature = 0;
        matrices.clear();
        for (MeshRenderer* r : list) {
            matrices.push_back(&World(r->transform()));
            signature = Mix(signature, drawn(r).Id());
            signature = Mix(signature, drawn(r).Version());
            signature = MixMatrix(signature, *matrices.back());
        }
        // Adding entries does not move the others, so the pointers already in `out` stay good.
        // Erasing was finished above.
        Batch& b = batches[key];
        b.material = list.front()->material;
        b.castShadows = list.front()->castShadows;
        b.receiveShadows = list.front()->receiveShadows;
        b.still = (key & 2) == 0;
        b.mesh.lastFrame = frame;
        // The second test covers a batch just created, whose signature of 0 has not been compared
        // with anything real.
        if (b.signature != signature || !b.mesh.vao) {
            scratchVertices.clear();
            scratchIndices.clear();
            b.bounds = Bounds{};
            b.triangles = 0;
            std::size_t vertexCount = 0, indexCount = 0;
            for (MeshRenderer* r : list) {
                vertexCount += drawn(r).vertices.size();
                // Whole triangles only: 7 indices count as 6. The copying loop below stops at the
                // same place, so the buffer is filled exactly.
                indexCount += drawn(r).indices.size() / 3 * 3;
            }
            scratchVertices.resize(vertexCount);
            scratchIndices.resize(indexCount);
            Vertex* outVertex = scratchVertices.data();
            std::uint32_t* outIndex = scratchIndices.data();
            glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
            for (std::size_t i = 0; i < list.size(); ++i) {
                const Mesh& mesh = drawn(list[i]);
                const glm::mat4& m = *matrices[i];
                const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
                // Index of this member's first vertex in the merged buffer. After a first member
                // of 24 vertices, index 3 of the second becomes 27.
                const auto base = static_cast<std::uint32_t>(outVertex - scratchVertices.data());
                for (const Vertex& v : mesh.vertices) {
                    outVertex->position = glm::vec3(m * glm::vec4(v.position, 1.0f));
                    outVertex->normal = n * v.normal;
                    outVertex->uv = v.uv;
                    outVertex->color = v.color;
                    lo = glm::min(lo, outVertex->position);
                    hi = glm::max(hi, outVertex->position);
                    ++outVertex;
                }
                // A mirrored member keeps facing out by swapping two corners.
                const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
                const std::uint32_t* in = mesh.indices.data();
                for (std::size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
                    *outIndex++ = base + in[k];
                    *outIndex++ = base + in[mirrored ? k + 2 : k + 1];
                    *outIndex++ = base + in[mirrored ? k + 1 : k + 2];
                }
                b.triangles += mesh.TriangleCount();
            }
            // Without vertices `lo` and `hi` still hold their inverted starting values, so the
            // bounds stay as reset above.
            if (vertexCount > 0) b.bounds = Bounds{lo, hi};
            // Moving batches reuse their storage; a still one is uploaded once and gets exactly
            // what it needs.
            Upload(b.mesh, scratchVertices, scratchIndices, !b.still);
            b.signature = signature;
        }
        b.members = static_cast<int>(list.size());
        out.push_back(&b);
    }
    return out;
}

// Draws the depth of the casters as the sun sees them and returns the map with its matrix. The
// view returned is off when there is no sun, its shadows are off or have no strength, or there is
// no main camera. It leaves its own framebuffer and viewport bound, so the caller has to bind its
// target afterwards.
ShadowView Renderer::Impl::DrawShadowMap(Engine& engine, const RenderSettings& settings, Light* sun) {
    ShadowView sv;
    if (!sun || !sun->shadows || sun->shadowStrength <= 0) return sv;
    Camera* cam = Camera::Main(engine);
    if (!cam) return sv;
    RenderWorld& world = RenderWorld::Of(engine);

    // A sphere in front of the camera holds what casts shadows; the map covers it.
    const float reach = std::max(1.0f, settings.shadowDistance);
    // A shadow distance of 20 puts the centre 10 ahead of the eye with a radius of 11, so the
    // sphere reaches from 1 behind the eye to 21 in front of it.
    const float radius = reach * 0.55f;
    glm::vec3 centre = cam->EyePosition() + glm::normalize(cam->transform().Forward()) * (reach * 0.5f);
    const glm::vec3 dir = glm::normalize(sun->transform().Forward());
    // An up vector parallel to the view direction gives no usable look-at matrix, so a sun
    // straight overhead takes z instead.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The light's eye stands two radii back and the projection below is four radii deep. The
    // sphere sits in the middle, with room for casters that stand between it and the sun.
    glm::mat4 view = glm::lookAt(centre - dir * radius * 2.0f, centre, up);
    // Move in whole texels so the shadow edges do not crawl as the camera moves.
    const float texel = 2.0f * radius / static_cast<float>(shadowSize);
    glm::vec4 c = view * glm::vec4(centre, 1.0f);
    const glm::vec2 snapped = glm::floor(glm::vec2(c) / texel) * texel;
    view = glm::translate(glm::mat4(1.0f), glm::vec3(snapped - glm::vec2(c), 0.0f)) * view;
    const glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.0f, radius * 4.0f);
    sv.lightViewProj = proj * view;
    sv.strength = sun->shadowStrength;
    sv.on = true;

    std::vector<MeshRenderer*> casters;
    // Renderers with shadowsOnly are included here, while DrawCamera leaves them out. See-through
    // materials cast nothing.
    for (MeshRenderer* r : world.renderers)
        if (r->mesh && r->material && r->castShadows && r->material->blend == BlendMode::Opaque &&
            r->IsActiveAndEnabled() && Finite(World(r->transform())))
            casters.push_back(r);
    // The culling volume is the light's box, not the camera's view: a caster out of the picture
    // can still throw a shadow into it.
    const Frustum frustum(sv.lightViewProj);
    std::vector<MeshRenderer*> alone;
    std::vector<Batch*> merged;
    if (batching)
        merged = PrepareBatches(casters, alone, frustum, true);
    else
        alone = casters;
    auto shadowMeshOf = [](const MeshRenderer* r) -> const Mesh& { return r->shadowMesh ? *r->shadowMesh : *r->mesh; };

    // What has kept its place is drawn into a map of its own once, and that map is copied in each
    // frame before the moving casters go on top.
    std::vector<Batch*> stillBatches, movingBatches;
    std::vector<MeshRenderer*> stillAlone, movingAlone;
    // Starts from the map's size and the light's matrix, so a change of either makes the still map
    // be drawn again.
    std::uint64_t signature = MixMatrix(static_cast<std::uint64_t>(shadowSize), sv.lightViewProj);
    for (Batch* b : merged) {
        if (!frustum.Sees(b->bounds)) continue;
        if (b->still) {
            stillBatches.push_back(b);
            signature = Mix(Mix(signature, b->signature), static_cast<std::uint64_t>(b->mesh.vao));
        } else {
            movingBatches.push_back(b);
        }
    }
    for (MeshRenderer* r : alone) {
        const glm::mat4& m = World(r->transform());
        const Mesh& mesh = shadowMeshOf(r);
        if (!frustum.Sees(mesh.GetBounds().Transformed(m))) continue;
        // With batching off everything counts as moving, and the still map is not used at all.
        if (batching && !Moving(*r, m)) {
            stillAlone.push_back(r);
            signature = MixMatrix(Mix(Mix(signature, mesh.Id()), mesh.Version()), m);
        } else {
            movingAlone.push_back(r);
        }
    }

    glViewport(0, 0, shadowSize, shadowSize);
    // Clears and blits obey the scissor rectangle, so one left from another pass would spare part
    // of the map.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, in proportion to the surface's slope and by a
    // fixed amount, so that lit surfaces do not shadow themselves in stripes.
    glPolygonOffset(1.5f, 3.0f);
    glDisable(GL_CULL_FACE);  // thin cards cast shadows from either side
    glUseProgram(shadow.id);
    glUniformMatrix4fv(shadow["uLightViewProj"], 1, GL_FALSE, glm::value_ptr(sv.lightViewProj));
    auto drawBatches = [&](const std::vector<Batch*>& list) {
        for (Batch* b : list) {
            // A batch's vertices are in world space already, hence the identity matrix.
            DrawMesh(b->mesh, glm::mat4(1.0f), shadow, false);
            ++stats.shadowDrawCalls;
        }
    };
    auto drawAlone = [&](const std::vector<MeshRenderer*>& list) {
        for (MeshRenderer* r : list)
            if (GpuMesh* m = MeshFor(shadowMeshOf(r))) {
                DrawMesh(*m, World(r->transform()), shadow, false);
                ++stats.shadowDrawCalls;
            }
    };
    // If nothing still is in sight, the still map is neither drawn nor copied, and its signature
    // stays for when the same casters return.
    const bool stillDrawn = !stillBatches.empty() || !stillAlone.empty();
    if (stillDrawn && (!stillValid || signature != stillSignature)) {
        glBindFramebuffer(GL_FRAMEBUFFER, stillFbo);
        glClear(GL_DEPTH_BUFFER_BIT);
        drawBatches(stillBatches);
        drawAlone(stillAlone);
        stillSignature = signature;
        stillValid = true;
    } else if (stillDrawn) {
        ++stats.shadowReused;
    }
    if (stillDrawn && movingBatches.empty() && movingAlone.empty()) {
        sv.map = stillMap;  // nothing to add: sample the still map itself
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        if (stillDrawn) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo);
            // Overwrites the whole map, so no clear is needed in this branch. Depth can only be
            // blitted with GL_NEAREST and between matching formats, which holds because both maps
            // come from MakeDepthTexture and are resized together.
            glBlitFramebuffer(0, 0, shadowSize, shadowSize, 0, 0, shadowSize, shadowSize, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        } else {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        drawBatches(movingBatches);
        drawAlone(movingAlone);
        sv.map = shadowMap;
    }
    // Left on, it would shift the depth of the meshes that the cameras draw next.
    glDisable(GL_POLYGON_OFFSET_FILL);
    return sv;
}

// Uploads the quads gathered in `spriteScratch`, draws them in one call and empties the list for
// the next user. Depth writes and culling are the caller's to set; blending is turned on here and
// stays on.
void Renderer::Impl::DrawSprites(GLuint texture, const glm::mat4& viewProj, bool additive) {
    if (spriteScratch.empty()) return;
    glUseProgram(sprite.id);
    glUniformMatrix4fv(sprite["uViewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(sprite["uTexture"], 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_BLEND);
    // Additive sprites add their colour, weighted by alpha, and leave the target's alpha as it
    // was. The others are laid over what is there.
    if (additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(sprites.vao);
    glBindBuffer(GL_ARRAY_BUFFER, sprites.vbo);
    // New storage for each upload, so the driver need not wait for an earlier draw that still
    // reads the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteScratch.size() * sizeof(SpriteVertex)),
                 spriteScratch.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(spriteScratch.size()));
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(spriteScratch.size() / 3);
    spriteScratch.clear();
}

namespace {

// Adds two triangles, a-b-c and a-c-d. `right` and `up` reach from the centre to the edges, so the
// quad is twice as wide and high as they are long. The cell's top left corner goes to the corner
// at -right +up.
void PushQuad(std::vector<SpriteVertex>& out, const glm::vec3& centre, const glm::vec3& right, const glm::vec3& up,
              const glm::vec4& uv, const glm::vec4& color) {
    const SpriteVertex a{centre - right + up, {uv.x, uv.y}, color};
    const SpriteVertex b{centre + right + up, {uv.z, uv.y}, color};
    const SpriteVertex c{centre + right - up, {uv.z, uv.w}, color};
    const SpriteVertex d{centre - right - up, {uv.x, uv.w}, color};
    out.insert(out.end(), {a, b, c, a, c, d});
}
}  // namespace

// Draws one camera's view: opaque meshes, sky, blob shadows, see-through meshes, then particles.
// The order matters: the opaque depth must be complete before the sky fills the gaps, and the
// blended layers must find finished colours beneath them. The target has to be bound already;
// scissor, blending and depth writes are put back at the end.
void Renderer::Impl::DrawCamera(Engine& engine, Camera& camera, const RenderSettings& settings, Light* sun,
                                const ShadowView& sv, glm::ivec2 pixelSize) {
    RenderWorld& world = RenderWorld::Of(engine);
    const glm::vec4 px = camera.PixelRect(glm::vec2(pixelSize));
    const GLint vx = static_cast<GLint>(std::lround(px.x));
    // The camera's rectangle counts from the top, OpenGL from the bottom. In a picture 720 high,
    // the upper half (y 0, height 360) starts at 720 - 360 = 360.
    const GLint vy = static_cast<GLint>(std::lround(static_cast<float>(pixelSize.y) - (px.y + px.w)));
    const GLsizei vw = static_cast<GLsizei>(std::lround(px.z)), vh = static_cast<GLsizei>(std::lround(px.w));
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport but obeys the scissor, so this keeps the clear inside this
    // camera's part of the picture.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (camera.clearFlags == CameraClear::SolidColor) {
        const Color& bg = camera.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // Colour stays, so this camera draws on top of what came before it.
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    // The lower limit of 1 avoids dividing by zero for a view without height.
    const float aspect = static_cast<float>(vw) / static_cast<float>(std::max(vh, 1));
    const glm::mat4 view = camera.ViewMatrix();
    const glm::mat4 proj = camera.ProjectionMatrix(aspect);
    const glm::mat4 viewProj = proj * view;
    const glm::vec3 eye = camera.EyePosition();
    const Frustum frustum(viewProj);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    frontFace = GL_CW;  // see Mesh.h: outward faces wind clockwise on screen
    glFrontFace(frontFace);

    // --- opaque ---
    std::vector<MeshRenderer*> opaque, seeThrough;
    for (MeshRenderer* r : world.renderers) {
        if (!r->mesh || !r->material || !r->IsActiveAndEnabled() || r->shadowsOnly) continue;
        if (!Finite(World(r->transform()))) {
            ++stats.nonFinite;  // a NaN place would smear over the whole picture
            continue;
        }
        (r->material->blend == BlendMode::Opaque ? opaque : seeThrough).push_back(r);
    }
    SetLitFrame(viewProj, eye, settings, sun, sv);
    std::vector<MeshRenderer*> alone;
    std::vector<Batch*> merged;
    if (batching)
        merged = PrepareBatches(opaque, alone, frustum);
    else
        alone = opaque;
    // Near to far by what lies farthest of each, so that the ground and the big batches come last and
    // what stands on them hides their pixels before they are shaded.
    struct Draw {
        float far;
        Batch* batch;
        MeshRenderer* renderer;
    };
    std::vector<Draw> draws;
    draws.reserve(merged.size() + alone.size());
    auto farthest = [&eye](const Bounds& b) {
        // Distance to the centre plus half the diagonal. A box of size (6, 0, 8) whose centre is
        // 20 away counts as 20 + 5 = 25.
        return glm::length(b.Center() - eye) + glm::length(b.Size()) * 0.5f;
    };
    for (Batch* b : merged)
        if (frustum.Sees(b->bounds)) draws.push_back({farthest(b->bounds), b, nullptr});
    for (MeshRenderer* r : alone) {
        const Bounds wb = r->mesh->GetBounds().Transformed(World(r->transform()));
        if (frustum.Sees(wb)) draws.push_back({farthest(wb), nullptr, r});
    }
    // Stable, so that equal distances keep their order from frame to frame.
    std::stable_sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) { return a.far < b.far; });
    for (const Draw& d : draws) {
        if (Batch* b = d.batch) {
            SetMaterial(*b->material, b->receiveShadows, sv.strength);
            DrawMesh(b->mesh, glm::mat4(1.0f), lit, true);
            ++stats.drawCalls;
            ++stats.batches;
            stats.triangles += b->triangles;
            continue;
        }
        MeshRenderer* r = d.renderer;
        GpuMesh* m = MeshFor(*r->mesh);
        if (!m) continue;
        SetMaterial(*r->material, r->receiveShadows, sv.strength);
        DrawMesh(*m, World(r->transform()), lit, true);
        ++stats.drawCalls;
        stats.triangles += r->mesh->TriangleCount();
    }

    // --- sky, where nothing was drawn ---
    if (camera.clearFlags == CameraClear::Sky && settings.sky) {
        const SkyMaterial& s = *settings.sky;
        glUseProgram(sky.id);
        // Lets the shader turn a place on the screen back into a direction in the world.
        const glm::mat4 inv = glm::inverse(viewProj);
        glUniformMatrix4fv(sky["uInvViewProj"], 1, GL_FALSE, glm::value_ptr(inv));
        glUniform3f(sky["uCameraPos"], eye.x, eye.y, eye.z);
        glUniform3f(sky["uTop"], s.top.r, s.top.g, s.top.b);
        glUniform3f(sky["uHorizon"], s.horizon.r, s.horizon.g, s.horizon.b);
        glUniform3f(sky["uBottom"], s.bottom.r, s.bottom.g, s.bottom.b);
        const glm::vec3 dir = sun ? glm::normalize(sun->transform().Forward()) : glm::vec3(0, -1, 0);
        glUniform3f(sky["uLightDir"], dir.x, dir.y, dir.z);
        const glm::vec3 sunColor = sun ? Rgb(sun->color) : glm::vec3(1.0f);
        glUniform3f(sky["uSunColor"], sunColor.x, sunColor.y, sunColor.z);
        glUniform1f(sky["uSunGlow"], sun ? s.sunGlow : 0.0f);
        glUniform1f(sky["uStars"], s.stars);
        glUniform1f(sky["uClouds"], s.clouds);
        glUniform1f(sky["uTime"], static_cast<float>(time));
        // The sky leaves no depth, so the blended layers that follow are not hidden by it.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(emptyVao);
        // Three vertices without a buffer: no attributes are fed, so the vertex shader has to
        // place them itself.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        glDepthMask(GL_TRUE);
    }

    // These uniforms stay with the program, so they hold for each DrawSprites call further down,
    // even though other programs draw in between.
    glUseProgram(sprite.id);
    glUniform3f(sprite["uCameraPos"], eye.x, eye.y, eye.z);
    glUniform4f(sprite["uFog"], settings.fogStart, settings.fogEnd, settings.fog ? 1.0f : 0.0f, 0.0f);
    glUniform3f(sprite["uFogColor"], settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
    // Off until the end of the method: blended things are tested against the opaque depth but must
    // not hide one another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);

    // --- blob shadows: flat discs just above the floor ---
    const glm::vec4 soft = AtlasCell(ParticleShape::Soft);
    for (BlobShadow* b : world.blobs) {
        if (!b->IsActiveAndEnabled()) continue;
        const float opacity = b->CurrentOpacity();
        if (opacity <= 0.0f) continue;
        const glm::vec3 p = b->transform().Position();
        // The small lift and the negative polygon offset below both bring the disc in front of the
        // floor; at equal depth the two would flicker.
        const glm::vec3 centre(p.x, b->groundHeight + 0.004f, p.z);
        PushQuad(spriteScratch, centre, glm::vec3(b->radius, 0, 0), glm::vec3(0, 0, b->radius), soft,
                 glm::vec4(0.12f, 0.08f, 0.06f, opacity * 1.6f));
    }
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    DrawSprites(particleAtlas, viewProj, false);
    glDisable(GL_POLYGON_OFFSET_FILL);

    // --- see-through meshes, far to near ---
    if (!seeThrough.empty()) {
        std::vector<std::pair<float, MeshRenderer*>> sorted;
        for (MeshRenderer* r : seeThrough) {
            const Bounds wb = r->mesh->GetBounds().Transformed(World(r->transform()));
            if (!frustum.Sees(wb)) continue;
            sorted.push_back({glm::length(wb.Center() - eye), r});
        }
        // Laying one blended surface over another depends on the order, so the farthest goes
        // first. Here the distance is to the centre, and these meshes are not merged, since a
        // batch could not be sorted by member.
        std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.first > b.first; });
        // The sprite program is current by now, and the lit one must be again before SetMaterial
        // runs.
        SetLitFrame(viewProj, eye, settings, sun, sv);
        glEnable(GL_BLEND);
        for (auto& [_, r] : sorted) {
            GpuMesh* m = MeshFor(*r->mesh);
            if (!m) continue;
            if (r->material->blend == BlendMode::Additive)
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            SetMaterial(*r->material, r->receiveShadows, sv.strength);
            DrawMesh(*m, World(r->transform()), lit, true);
            ++stats.drawCalls;
            stats.triangles += r->mesh->TriangleCount();
        }
        glUseProgram(sprite.id);
    }

    // --- particles: camera-facing sprites ---
    glDisable(GL_CULL_FACE);
    // The camera's own right and up make the quads face it, whichever way it is turned.
    const glm::quat camRot = camera.transform().Rotation();
    const glm::vec3 camRight = camRot * glm::vec3(1, 0, 0), camUp = camRot * glm::vec3(0, 1, 0);
    const glm::vec3 camForward = camRot * glm::vec3(0, 0, 1);
    // Two rounds, so that each blend mode needs one draw call for its particles from every effect.
    // This works because the shapes share one atlas. The additive ones come last, on top.
    for (bool additive : {false, true}) {
        for (ParticleEffect* e : world.particles) {
            if (!e->IsActiveAndEnabled() || e->settings.additive != additive) continue;
            const glm::vec4 uv = AtlasCell(e->settings.shape);
            for (const Particle& p : e->Particles()) {
                const float size = e->SizeOf(p);
                const Color c = e->ColorOf(p);
                const glm::vec4 color(c.r, c.g, c.b, c.a);
                if (e->settings.stretch && glm::length(p.velocity) > 1e-4f) {
                    // A streak along the velocity, as wide as the particle and as long as its motion.
                    const glm::vec3 along = glm::normalize(p.velocity);
                    glm::vec3 across = glm::cross(along, camForward);
                    // A particle flying straight along the view gives a cross product near zero,
                    // and normalising that would give NaN.
                    if (glm::length(across) < 1e-4f) across = camRight;
                    across = glm::normalize(across) * size;
                    // Half the streak's length: a speed of 10 and a size of 0.05 give the larger
                    // of 0.15 and 0.3, so 0.3.
                    const glm::vec3 length = along * std::max(size * 3.0f, glm::length(p.velocity) * 0.03f);
                    PushQuad(spriteScratch, p.position, across, length, uv, color);
                } else {
                    const float a = glm::radians(p.rotation);
                    const glm::vec3 r = (camRight * std::cos(a) + camUp * std::sin(a)) * size;
                    const glm::vec3 u = (camUp * std::cos(a) - camRight * std::sin(a)) * size;
                    PushQuad(spriteScratch, p.position, r, u, uv, color);
                }
            }
        }
        DrawSprites(particleAtlas, viewProj, additive);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

// Draws a model into the texture `into`, or into a new one when that is 0, and returns its name.
// If there is no model or its bounds are empty, the texture comes back without being drawn into.
// The framebuffer binding and the viewport are put back at the end; depth, culling, blending and
// the current program are not, so a caller must set those afterwards.
GLuint Renderer::Impl::RenderIcon(const Texture& texture, GLuint into) {
    const IconSource& source = *texture.icon;
    const int size = texture.Width();
    if (!into) into = MakeTexture(size, texture.Height(), nullptr, true, false);
    // This pointer may be the only owner of a model made just now, so it must live until the parts
    // are drawn.
    const std::shared_ptr<const Model> drawn = source.ModelToDraw();
    if (!drawn) return into;
    const Model& model = *drawn;
    const Bounds bounds = model.ComputeBounds();
    if (bounds.IsEmpty()) return into;

    // An icon can be asked for while another target is bound, hence the saving.
    GLint previousFbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFbo);
    GLint previousViewport[4];
    glGetIntegerv(GL_VIEWPORT, previousViewport);

    // Draw multisampled, then resolve into the icon's texture.
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const int samples = std::min(4, static_cast<int>(maxSamples));
    GLuint fbo = 0, resolve = 0, rbColor = 0, rbDepth = 0;
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &rbColor);
    glGenRenderbuffers(1, &rbDepth);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glBindRenderbuffer(GL_RENDERBUFFER, rbColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size, texture.Height());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rbColor);
    glBindRenderbuffer(GL_RENDERBUFFER, rbDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size, texture.Height());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rbDepth);

    glViewport(0, 0, size, texture.Height());
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    const Color& bg = source.background;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const glm::vec3 centre = bounds.Center();
    const float radius = std::max(0.01f, glm::length(bounds.Size()) * 0.5f);
    const float fov = glm::radians(30.0f);
    // Far enough for the bounding sphere to fit the cone of view. A radius of 1 at 30 degrees
    // gives 1 / sin(15°) = 3.86, and with a padding of 0.08 about 4.17.
    const float distance = radius / std::sin(fov * 0.5f) * (1.0f + source.padding);
    glm::vec3 dir = source.viewDirection;
    // A direction of no length cannot be normalised; look straight along z instead.
    if (glm::length(dir) < 1e-5f) dir = glm::vec3(0, 0, 1);
    dir = glm::normalize(dir);
    const glm::vec3 eyeWorld = centre - dir * distance;
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // Our world is left-handed (+z forward); mirror z so glm's right-handed look-at keeps left and right.
    const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
    const glm::mat4 view = glm::lookAt(glm::vec3(mirror * glm::vec4(eyeWorld, 1)), glm::vec3(mirror * glm::vec4(centre, 1)),
                                       glm::vec3(mirror * glm::vec4(up, 0))) *
                           mirror;
    // Rows of a texture run top down; draw upside down so the icon reads upright as a picture.
    const glm::mat4 proj = glm::scale(glm::mat4(1.0f), glm::vec3(1, -1, 1)) *
                           glm::perspective(fov, 1.0f, std::max(0.01f, distance - radius * 2.0f), distance + radius * 2.0f);

    RenderSettings settings;
    settings.ambient = Color{0.62f, 0.6f, 0.58f, 1};
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    frontFace = GL_CCW;  // the flip above mirrors the winding
    glFrontFace(frontFace);
    SetLitFrame(proj * view, eyeWorld, settings, nullptr, ShadowView{});
    // A key light from the camera's upper left.
    const glm::vec3 right = glm::normalize(glm::cross(up, dir));
    const glm::vec3 key = glm::normalize(dir + right * 0.6f - up * 0.9f);
    // Overwrites the black light that SetLitFrame has just set for want of a sun, so it must stay
    // after that call.
    glUniform3f(lit["uLightDir"], key.x, key.y, key.z);
    glUniform3f(lit["uLightColor"], 0.75f, 0.72f, 0.68f);
    for (const ModelPart& part : model.parts) {
        if (!part.mesh) continue;
        GpuMesh* m = MeshFor(*part.mesh);
        if (!m) continue;
        // Made once and shared by parts that have no material of their own.
        static const Material plain;
        SetMaterial(part.material ? *part.material : plain, false, 0.0f);
        // Parts are drawn in the model's order without sorting, so see-through parts should come
        // after what shows through them.
        if (part.material && part.material->blend != BlendMode::Opaque) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        DrawMesh(*m, model.PartMatrix(part), lit, true);
    }
    glDisable(GL_BLEND);
    // Back to the cameras' winding, which DrawMesh reads for mirrored meshes.
    frontFace = GL_CW;
    glFrontFace(frontFace);

    glGenFramebuffers(1, &resolve);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, into, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    // Blitting from a multisampled framebuffer to a plain one averages the samples. Both
    // rectangles must have the same size for that.
    glBlitFramebuffer(0, 0, size, texture.Height(), 0, 0, size, texture.Height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFbo));
    glViewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);
    glDeleteFramebuffers(1, &fbo);
    glDeleteFramebuffers(1, &resolve);
    glDeleteRenderbuffers(1, &rbColor);
    glDeleteRenderbuffers(1, &rbDepth);
    return into;
}

// Binds what drawing should go to: the window, or between BeginOffscreen and EndOffscreen the
// offscreen target, multisampled if it has such a set.
void Renderer::Impl::BindTarget(glm::ivec2 pixelSize) {
    glBindFramebuffer(GL_FRAMEBUFFER, offscreenBound ? (offscreen.msaaFbo ? offscreen.msaaFbo : offscreen.fbo) : 0);
    glViewport(0, 0, pixelSize.x, pixelSize.y);
}

// ------------------------------------------------------------------------------------------------

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, as unique_ptr needs that to delete it.
Renderer::~Renderer() = default;

// Needs a current OpenGL context. Null when the functions, shaders or shadow maps cannot be set
// up, with the reason in `error`.
std::unique_ptr<Renderer> Renderer::Create(std::string* error) {
    std::unique_ptr<Renderer> r(new Renderer());
    if (!r->impl_->Init(error)) return nullptr;
    return r;
}

bool Renderer::IsGles() const { return impl_->es; }

// The driver returns null without a current context; a question mark stands in then.
std::string Renderer::Description() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + ", " + (version ? version : "?");
}

// Turning it off frees nothing at once; the batches go unused and are collected later.
void Renderer::SetBatching(bool on) { impl_->batching = on; }
bool Renderer::Batching() const { return impl_->batching; }

FrameStats Renderer::DrawScene(Engine& engine, glm::ivec2 pixelSize) {
    Impl& d = *impl_;
    // Raised before anything is drawn, because 0 means "not seen yet" in Track.
    ++d.frame;
    d.stats = FrameStats{};
    d.worldOf.clear();  // things have moved since the last frame
    d.time = engine.Time().time;
    const RenderSettings& settings = RenderSettings::Active(engine);
    RenderWorld& world = RenderWorld::Of(engine);
    Light* sun = Light::Sun(engine);

    std::vector<Camera*> cameras;
    for (Camera* c : world.cameras)
        if (c->IsActiveAndEnabled()) cameras.push_back(c);
    // Lower depth first, so cameras with a higher one draw over them.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });

    // One map, placed by the main camera, serves all the cameras. It is drawn before BindTarget
    // because it changes the framebuffer and the viewport.
    const ShadowView sv = cameras.empty() ? ShadowView{} : d.DrawShadowMap(engine, settings, sun);
    d.BindTarget(pixelSize);
    // Whatever no camera covers shows the horizon colour.
    const Color clear = settings.sky ? settings.sky->horizon : Color{0.62f, 0.85f, 0.96f, 1};
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Camera* c : cameras) {
        // A camera at a place that is not a number is skipped and counted, like a renderer is.
        if (!Finite(c->ViewMatrix())) {
            ++d.stats.nonFinite;
            continue;
        }
        d.DrawCamera(engine, *c, settings, sun, sv, pixelSize);
    }
    glBindVertexArray(0);
    d.CollectGarbage();
    return d.stats;
}

void Renderer::Clear(const Color& color, glm::ivec2 pixelSize) {
    impl_->BindTarget(pixelSize);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Draws the widget lists in order over whatever the target holds. Positions and clip rectangles
// are in display units; only the scissor needs pixels, since the projection takes care of the
// rest. Depth testing stays off afterwards, and DrawCamera turns it on for itself.
void Renderer::DrawUi(const std::vector<UiDrawList>& lists, glm::vec2 displaySize, glm::ivec2 pixelSize) {
    Impl& d = *impl_;
    if (displaySize.x <= 0 || displaySize.y <= 0) return;
    d.BindTarget(pixelSize);
    // Pixels per display unit: 1600 by 1200 pixels for a display of 800 by 600 gives 2 each way.
    const glm::vec2 scale = glm::vec2(pixelSize) / displaySize;
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(d.ui.id);
    // Bottom and top are swapped so that y grows downwards from the upper left corner.
    const glm::mat4 proj = glm::ortho(0.0f, displaySize.x, displaySize.y, 0.0f, -1.0f, 1.0f);
    glUniformMatrix4fv(d.ui["uProjection"], 1, GL_FALSE, glm::value_ptr(proj));
    glUniform1i(d.ui["uTexture"], 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(d.uiStream.vao);
    glBindBuffer(GL_ARRAY_BUFFER, d.uiStream.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.uiIbo);
    for (const UiDrawList& list : lists) {
        if (list.vertexCount == 0 || list.indexCount == 0) continue;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertexCount * sizeof(UiVertex)), list.vertices,
                     GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indexCount * sizeof(std::uint16_t)),
                     list.indices, GL_STREAM_DRAW);
        for (const UiCommand& cmd : list.commands) {
            const glm::vec4 clip = cmd.clip * glm::vec4(scale, scale);
            // A rectangle without area shows nothing, and glScissor reports an error for a
            // negative size.
            if (clip.z <= clip.x || clip.w <= clip.y) continue;
            // The scissor counts from the bottom. In a picture 1200 high, a clip whose lower edge
            // is at 300 starts at 1200 - 300 = 900.
            glScissor(static_cast<GLint>(clip.x), static_cast<GLint>(static_cast<float>(pixelSize.y) - clip.w),
                      static_cast<GLsizei>(clip.z - clip.x), static_cast<GLsizei>(clip.w - clip.y));
            glBindTexture(GL_TEXTURE_2D, cmd.texture ? static_cast<GLuint>(cmd.texture) : d.white);
            // Base vertex is not in GLES 3.0: point the attributes at the command's first vertex instead.
            const auto base = static_cast<std::uintptr_t>(cmd.vertexOffset) * sizeof(UiVertex);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                                  reinterpret_cast<void*>(base + offsetof(UiVertex, position)));
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                                  reinterpret_cast<void*>(base + offsetof(UiVertex, uv)));
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                                  reinterpret_cast<void*>(base + offsetof(UiVertex, color)));
            // The offset is in bytes and the indices are 16 bits wide, so an indexOffset of 6
            // becomes 12.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_SHORT,
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(cmd.indexOffset) * sizeof(std::uint16_t)));
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Brings the texture up to date and returns its OpenGL name for a UiCommand. Ask again each frame:
// the call also marks the texture as used, and one that goes unasked for is deleted in time, after
// which its old name is no longer good.
std::uintptr_t Renderer::UiTexture(const Texture& texture) { return impl_->TextureFor(texture); }

// Directs drawing to a target of the given size, kept between calls and made again only when the
// size or the sample count changes. The count is limited to what the driver offers, and 1 becomes
// 0 because a single sample needs no multisampled set. Returns false if a framebuffer is
// incomplete.
bool Renderer::BeginOffscreen(glm::ivec2 size, int samples) {
    Impl& d = *impl_;
    Target& t = d.offscreen;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = std::clamp(samples, 0, static_cast<int>(maxSamples));
    if (samples == 1) samples = 0;
    if (t.size != size || t.samples != samples) {
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.msaaFbo) glDeleteFramebuffers(1, &t.msaaFbo);
        GLuint rbs[] = {t.msaaColor, t.msaaDepth, t.depth};
        glDeleteRenderbuffers(3, rbs);
        if (t.color) glDeleteTextures(1, &t.color);
        t = Target{};
        t.size = size;
        t.samples = samples;
        t.color = MakeTexture(size.x, size.y, nullptr, false, false);
        glGenFramebuffers(1, &t.fbo);
        // The plain framebuffer is made in either case: without multisampling it is drawn into,
        // with it the samples are resolved into its texture.
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
        if (samples > 0) {
            glGenFramebuffers(1, &t.msaaFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, t.msaaFbo);
            glGenRenderbuffers(1, &t.msaaColor);
            glBindRenderbuffer(GL_RENDERBUFFER, t.msaaColor);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msaaColor);
            glGenRenderbuffers(1, &t.msaaDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, t.msaaDepth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.msaaDepth);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
        }
    }
    d.offscreenBound = true;
    d.BindTarget(size);
    return true;
}

// Nothing is resolved here. ReadPixels must come before this call to get the offscreen picture;
// after it, the window's is read.
void Renderer::EndOffscreen() {
    impl_->offscreenBound = false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Returns the bound picture as RGBA bytes with the rows top down, as Texture keeps them. `size`
// should be the target's own, since the offscreen target is bound again with a viewport of that
// size.
std::vector<std::uint8_t> Renderer::ReadPixels(glm::ivec2 size) {
    Impl& d = *impl_;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size.x) * size.y * 4);
    if (d.offscreenBound) {
        Target& t = d.offscreen;
        // glReadPixels cannot read multisampled buffers, so the samples are first averaged into
        // the plain framebuffer.
        if (t.msaaFbo) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, t.msaaFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.fbo);
            glBlitFramebuffer(0, 0, t.size.x, t.size.y, 0, 0, t.size.x, t.size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Reading has bound the plain framebuffer; drawing may go on, so the multisampled one must be
    // back.
    if (d.offscreenBound) d.BindTarget(size);
    // GL rows run bottom up.
    const std::size_t stride = static_cast<std::size_t>(size.x) * 4;
    std::vector<std::uint8_t> row(stride);
    // Swaps rows from both ends towards the middle. With 5 rows, 0 changes with 4 and 1 with 3,
    // and row 2 stays.
    for (int y = 0; y < size.y / 2; ++y) {
        std::uint8_t* a = &rgba[static_cast<std::size_t>(y) * stride];
        std::uint8_t* b = &rgba[static_cast<std::size_t>(size.y - 1 - y) * stride];
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
    return rgba;
}

// Waits until the GPU has carried out everything sent so far.
void Renderer::Finish() { glFinish(); }

// Accepts 64 to 1024 and keeps both maps at the same size, as copying the still map into the other
// requires.
void Renderer::SetShadowMapSize(int size) {
    Impl& d = *impl_;
    size = std::clamp(size, 64, kShadowMapSize);
    if (size == d.shadowSize || !d.shadowMap) return;
    d.shadowSize = size;
    // New storage for the same texture: the shadow framebuffer keeps it attached.
    for (GLuint map : {d.shadowMap, d.stillMap}) {
        glBindTexture(GL_TEXTURE_2D, map);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // The new storage has no content, so the still casters must be drawn again even if their
    // signature is unchanged.
    d.stillValid = false;
}

std::vector<unsigned> Renderer::TakeErrors() {
    std::vector<unsigned> out;
    // A lost context reports for ever; a few flags say all there is to say.
    for (int i = 0; i < 8; ++i) {
        // Each call returns one error flag and clears it, so the loop empties them until none is
        // left.
        const GLenum e = glGetError();
        if (e == GL_NO_ERROR) break;
        out.push_back(e);
    }
    return out;
}

}  // namespace purr::platform

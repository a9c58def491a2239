// One frame: walk the scenes collecting instances, UI pieces, cameras and lights; then draw the
// opaque batches, the blended batches, the world-space UI and the overlay UI.
#include "backends/render/scene_renderer.h"

#include <algorithm>
#include <deque>
#include <set>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/presentation/animator.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/particle_system.h"
#include "platform/presentation/presentation_registry.h"
#include "platform/presentation/render_settings.h"
#include "platform/presentation/renderer.h"
#include "backends/render/font_atlas.h"
#include "backends/render/gles.h"
#include "backends/render/image_fill.h"
#include "backends/render/mesh_library.h"
#include "backends/render/particle_simulation.h"
#include "backends/render/pose_tracker.h"
#include "backends/render/sprite_library.h"
#include "backends/render/text_layout.h"
#include "backends/render/ui_painter.h"
#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/shadow.h"
#include "platform/display/screen.h"
#include "platform/ui/text.h"

namespace platform {

namespace {

// Locations 0 and 1 come from the mesh, the rest from InstanceData. A mat4 attribute takes four
// locations, so iModel fills 2 to 5 and the colours start at 6. vLocalY is the height before the
// model matrix, so stripes stay fixed to the mesh however it is scaled or turned. Camera space
// looks along -z, hence the minus that makes vDistance positive in front of the camera.
const char* kMeshVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iColor2;
layout(location = 8) in vec4 iParams;
uniform mat4 uViewProjection;
uniform mat4 uView;
out vec3 vNormal;
out vec4 vColor;
out vec4 vColor2;
out vec4 vParams;
out float vLocalY;
out float vDistance;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vNormal = mat3(iModel) * aNormal;
  vColor = iColor;
  vColor2 = iColor2;
  vParams = iParams;
  vLocalY = aPosition.y;
  vDistance = -(uView * world).z;
  gl_Position = uViewProjection * world;
}
)";

// vParams.x picks the shading, compared halfway between its values 0, 1 and 2; striped surfaces
// are lit as well. With 6 stripes per unit, height 0.05 gives fract(0.3), the first colour, and
// 0.1 gives fract(0.6), the second. uFog holds start, end and an on flag: from 10 to 30, a
// fragment at distance 15 has f = 15 / 20 = 0.75 and keeps three quarters of its own colour. Back
// faces flip their normal, so double-sided meshes are lit on both sides.
const char* kMeshFragmentShader = R"(#version 300 es
precision mediump float;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec3 uFog;
in vec3 vNormal;
in vec4 vColor;
in vec4 vColor2;
in vec4 vParams;
in float vLocalY;
in float vDistance;
out vec4 fragColor;
void main() {
  vec4 base = vColor;
  if (vParams.x > 1.5) {
    base = fract(vLocalY * vParams.y) < 0.5 ? vColor : vColor2;
  }
  vec3 c = base.rgb;
  if (vParams.x < 0.5 || vParams.x > 1.5) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float sun = max(dot(n, uLightDirection), 0.0);
    float sky = 0.75 + 0.25 * n.y;
    c = base.rgb * (uAmbient * sky + uLightColor * sun * 0.55);
  }
  if (uFog.z > 0.5) {
    float f = clamp((uFog.y - vDistance) / max(uFog.y - uFog.x, 0.0001), 0.0, 1.0);
    c = mix(uFogColor, c, f);
  }
  fragColor = vec4(min(c, vec3(1.0)), base.a);
}
)";

// Used where a renderer has no material for a slot.
const Color kDefaultColor(0.8f, 0.8f, 0.8f, 1);
const Color kEyeColor(0.08f, 0.08f, 0.1f, 1);

// What the scene walk does with a component. A value other than Other also tells Visit which
// static_cast is valid.
enum class Kind : uint8_t {
  Other,
  Animator,
  Renderer,
  Particles,
  Canvas,
  Image,
  Text,
  Camera,
  Light,
  Rect
};

// The first matching cast wins, so a class that fits several tests takes the earliest. Derived
// classes get the kind of their base. A new kind needs a test here and a case in Visit.
Kind Classify(Component& c) {
  if (dynamic_cast<Animator*>(&c)) return Kind::Animator;
  if (dynamic_cast<Renderer*>(&c)) return Kind::Renderer;
  if (dynamic_cast<ParticleSystem*>(&c)) return Kind::Particles;
  if (dynamic_cast<Canvas*>(&c)) return Kind::Canvas;
  if (dynamic_cast<Image*>(&c)) return Kind::Image;
  if (dynamic_cast<Text*>(&c)) return Kind::Text;
  if (dynamic_cast<Camera*>(&c)) return Kind::Camera;
  if (dynamic_cast<Light*>(&c)) return Kind::Light;
  if (dynamic_cast<RectTransform*>(&c)) return Kind::Rect;
  return Kind::Other;
}

// Scale acts first, then rotation, then translation; Visit multiplies it onto the parent's world
// matrix.
glm::mat4 LocalMatrix(const Transform& t) {
  return glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
         glm::scale(glm::mat4(1.0f), t.localScale());
}

glm::vec4 Vec(const Color& c) {
  return {c.r, c.g, c.b, c.a};
}

// The view of a camera placed at `eye` looking at `target`, in the engine's convention (the
// object looks along +z, the camera space along -z).
glm::mat4 LookFrom(glm::vec3 eye, glm::vec3 target) {
  // The eye and target must differ and the line between them must not be vertical, or a normalize
  // gets a zero vector.
  const glm::vec3 f = glm::normalize(target - eye);
  const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), f));
  const glm::vec3 up = glm::cross(f, right);
  glm::mat4 world(1.0f);
  world[0] = glm::vec4(right, 0);
  world[1] = glm::vec4(up, 0);
  world[2] = glm::vec4(f, 0);
  world[3] = glm::vec4(eye, 1);
  // The z flip turns a point 5 ahead of the eye from +5 into -5, as GL expects. It also makes the
  // determinant negative, which DrawBatches reads to choose the front-face winding.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

// Instances share a draw call only when all three fields agree. The mesh is compared by address,
// not by name.
struct BatchKey {
  const GpuMesh* mesh;
  uint32_t subMesh;
  bool blended;
  bool operator==(const BatchKey&) const = default;
};
struct BatchKeyHash {
  size_t operator()(const BatchKey& k) const {
    return std::hash<const void*>()(k.mesh) ^ (static_cast<size_t>(k.subMesh) << 1) ^
           (k.blended ? 0x9E3779B9u : 0u);
  }
};
// byteOffset is where this batch's instances start in the shared buffer; DrawBatches sets it anew
// each frame for batches that are not empty.
struct Batch {
  BatchKey key;
  std::vector<InstanceData> instances;
  size_t byteOffset = 0;
};

// What an object inherits from its ancestors during the walk. Visit changes a copy, so an Animator
// or Canvas affects its own object and descendants but not its siblings.
struct Context {
  glm::mat4 world{1.0f};
  const glm::mat4* poseDelta = nullptr;  // moves renderers with their character's body
  const CharacterPose* pose = nullptr;   // the nearest Animator's pose
  Canvas* rootCanvas = nullptr;
  Canvas* sortingCanvas = nullptr;
};

// A graphic found by the walk, with its world matrix as it was then. The pointers are borrowed
// from the scene and the list is emptied at the next Render.
struct UiItem {
  Graphic* graphic;
  RectTransform* rect;
  glm::mat4 world;
  Canvas* sortingCanvas;
  bool worldSpace;
};

// A run of vertices drawn with one texture. It holds an index rather than a pointer because the
// vertex list may move as it grows.
struct UiPiece {
  size_t first, count;  // in the frame's vertex list
  GLuint sprite;
  bool worldSpace;
};

}  // namespace

// Keeps GPU objects, caches and the per-frame lists. A frame fills the lists in Visit, turns UI
// items into vertices in BuildUi, and only then draws, so the drawing steps read finished lists.
struct SceneRenderer::Impl {
  // Set as the last step of Initialize; until then Render returns zeroed stats and makes no GL
  // calls.
  bool ready = false;
  GLuint program = 0, instanceBuffer = 0;
  // Size of the instance buffer in bytes; it grows when a frame needs more and does not shrink.
  size_t instanceCapacity = 0;
  GLint uViewProjection = -1, uView = -1, uLightDirection = -1, uLightColor = -1, uAmbient = -1,
        uFogColor = -1, uFog = -1;
  MeshLibrary meshes;
  UiPainter painter;
  FontAtlas atlas;
  // Indices into the atlas, -1 while not loaded.
  int regularFont = -1, boldFont = -1;
  std::unique_ptr<SpriteLibrary> sprites;
  PoseTracker poses;
  RenderStats stats;

  // Kind by concrete class, so the chain of casts in Classify runs once per class rather than per
  // component per frame.
  std::unordered_map<std::type_index, Kind> kinds;
  std::set<std::string, std::less<>> warnedMeshes;

  // Per-frame collections, kept to reuse their storage. Batches are never removed: a (mesh,
  // range, pass) seen once keeps its slot, empty on frames that do not draw it.
  std::vector<Batch> batches;
  // Maps to a position in `batches`, which stays right when that vector reallocates.
  std::unordered_map<BatchKey, size_t, BatchKeyHash> batchIndex;
  // Contexts point into these two deques while the walk keeps adding to them. push_back on a deque
  // leaves references to its elements valid; a vector could move them and leave those pointers
  // dangling.
  std::deque<CharacterPose> framePoses;
  std::deque<glm::mat4> frameDeltas;
  std::vector<Particle> particles;
  std::vector<UiItem> uiItems;
  std::vector<UiVertex> uiVertices;
  std::vector<UiPiece> uiPieces;
  // First enabled camera tagged MainCamera in walk order; lowestCamera is the fallback when there
  // is none.
  Camera* mainCamera = nullptr;
  Camera* lowestCamera = nullptr;
  Light* light = nullptr;
  float deltaTime = 0;
  float clockTime = 0;

  // Deletes GL objects, so the context must still be current when the renderer is destroyed.
  ~Impl() {
    if (program) glDeleteProgram(program);
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
  }

  Kind KindOf(Component& c) {
    // typeid on a reference gives the object's concrete class. The placeholder Other is replaced
    // at once when the class is new.
    auto [it, inserted] = kinds.try_emplace(std::type_index(typeid(c)), Kind::Other);
    if (inserted) it->second = Classify(c);
    return it->second;
  }

  // Queues one copy of a mesh range for this frame. Alpha decides the pass: 0.999 and above is
  // opaque and writes depth, anything lower is blended.
  void Add(const GpuMesh* mesh, size_t subMesh, const InstanceData& data) {
    const BatchKey key{mesh, static_cast<uint32_t>(subMesh), data.color.w < 0.999f};
    // batches.size() is the index the new batch is about to get, so the push_back has to follow
    // directly.
    auto [it, inserted] = batchIndex.try_emplace(key, batches.size());
    if (inserted) batches.push_back({key, {}, 0});
    batches[it->second].instances.push_back(data);
  }

  // Turns a material into instance data. With params.x left at 0 the surface is lit, which is also
  // what an unrecognised shader name gets.
  static InstanceData Shade(const glm::mat4& model, const Material* m) {
    InstanceData d;
    d.model = model;
    if (!m) {
      d.color = Vec(kDefaultColor);
      return d;
    }
    d.color = Vec(m->color());
    if (m->shader == "Unlit") {
      d.params.x = 1;
    } else if (m->shader == "Stripes") {
      d.params.x = 2;
      d.color2 = Vec(m->GetColor("_StripeColor"));
      const float count = m->GetFloat("_StripeCount");
      // A count that is zero, negative or NaN fails the test and falls back to 6, so the shader
      // gets a positive stripe rate.
      d.params.y = count > 0 ? count : 6;
    }
    return d;
  }

  // Slots past the last material reuse it: with 2 materials, range 2 of a mesh takes material 1.
  // Null makes Shade use the default colour.
  static const Material* SlotMaterial(const Renderer& r, int slot) {
    const int count = r.materialCount();
    if (count == 0 || slot < 0) return nullptr;
    return r.DrawnMaterial(std::min(slot, count - 1));
  }

  void AddRenderer(Renderer& r, const Context& ctx) {
    if (!r.enabled) return;
    // The character is drawn part by part with a pose, so it takes its own path before any mesh
    // lookup.
    if (r.mesh == "Character") return AddCharacter(r, ctx);
    const GpuMesh* mesh = meshes.Get(r.mesh);
    if (!mesh) {
      // emplace reports true only for a new name, so each unknown mesh is logged once, not on
      // every frame or for every renderer using it.
      if (warnedMeshes.emplace(r.mesh).second)
        Log::Warning("[Renderer] Unknown mesh '" + r.mesh + "' on " + r.gameObject().name() +
                     "; drawn as a cube.");
      mesh = meshes.Get("Cube");
    }
    // poseDelta is a world-space transform, so it goes on the left and acts after the object's own
    // matrix.
    const glm::mat4 model = ctx.poseDelta ? *ctx.poseDelta * ctx.world : ctx.world;
    // Each index range becomes its own instance in its own batch, since ranges can have different
    // materials.
    for (size_t i = 0; i < mesh->subMeshes.size(); ++i)
      Add(mesh, i, Shade(model, SlotMaterial(r, static_cast<int>(i))));
  }

  // Queues each body part as a separate instance, placed by the pose of the nearest Animator.
  // ctx.poseDelta is not applied: the figure moves through its part matrices alone.
  void AddCharacter(Renderer& r, const Context& ctx) {
    // Declared outside the branch because `pose` may point to it until the parts have been
    // computed.
    CharacterPose idle;
    const CharacterPose* pose = ctx.pose;
    // No Animator above: the figure idles on the engine's clock. The phase from its id keeps
    // neighbours out of step: id 10 gives 10 % 7 = 3, so 3 * 0.37 = 1.11.
    if (!pose) {
      PoseInputs in;
      in.time = clockTime;
      in.phase = static_cast<float>(r.GetInstanceID() % 7) * 0.37f;
      idle = CharacterPoses::Compute(in);
      pose = &idle;
    }
    const auto parts = CharacterPoses::PartMatrices(*pose);
    for (int i = 0; i < kCharacterPartCount; ++i) {
      const auto part = static_cast<CharacterPart>(i);
      const int slot = CharacterRig::MaterialSlot(part, r.materialCount());
      InstanceData d;
      // A negative slot marks a part that ignores the renderer's materials; it gets the fixed eye
      // colour.
      if (slot < 0) {
        d = Shade(ctx.world * parts[i], nullptr);
        d.color = Vec(kEyeColor);
      } else {
        d = Shade(ctx.world * parts[i], SlotMaterial(r, slot));
      }
      Add(meshes.Part(part), 0, d);
    }
    ++stats.characters;
  }

  // Works out the effect's particles for this moment and queues each as an unlit instance. A
  // negative run time means the effect is not playing.
  void AddParticles(ParticleSystem& system, const Context& ctx) {
    if (!system.isActiveAndEnabled() || system.runTime() < 0) return;
    const ParticleRun run = ParticleRun::From(system);
    particles.clear();
    ParticleSimulation::Simulate(run, ctx.world, particles);
    // May end up pointing into system.look, so it must be used while that string is unchanged.
    const char* meshName = "Cube";
    switch (run.look) {
      case ParticleLook::Confetti:
        meshName = "Confetti";
        break;
      case ParticleLook::Ring:
        meshName = "Ring";
        break;
      case ParticleLook::Puff:
        meshName = "Sphere";
        break;
      case ParticleLook::Spark:
        // A spark whose look names a registered mesh (a prop of a game) is drawn as that mesh.
        meshName = FindRegisteredMesh(system.look) ? system.look.c_str() : "Cube";
        break;
    }
    const GpuMesh* mesh = meshes.Get(meshName);
    if (!mesh) return;
    for (const Particle& p : particles) {
      InstanceData d;
      // Particle positions are already in world space, because the simulation was given ctx.world;
      // multiplying by it again would move them twice.
      d.model = glm::translate(glm::mat4(1.0f), p.position) * glm::mat4_cast(p.rotation) *
                glm::scale(glm::mat4(1.0f), glm::vec3(p.size));
      d.color = Vec(p.color);
      // The cap has to stay below the 0.999 limit in Add: a full alpha of 1 becomes 0.998 and so
      // counts as blended.
      d.color.w = std::min(d.color.w, 0.998f);  // always in the blended pass
      d.params.x = 1;
      Add(mesh, 0, d);
    }
    stats.particles += static_cast<int>(particles.size());
  }

  // Walks the hierarchy depth first. An inactive object hides its whole subtree. Components are
  // read in two passes: the first settles the pose and canvas in ctx, the second queues what is
  // drawn, so an Image listed before the Canvas on the same object still finds it.
  void Visit(SceneObject& o, const Context& parent) {
    if (!o.activeSelf()) return;
    Context ctx = parent;
    const auto& components = o.components();
    RectTransform* rect = nullptr;
    for (const auto& c : components)
      if (KindOf(*c) == Kind::Rect) {
        rect = static_cast<RectTransform*>(c.get());
        rect->rect();  // brings the transform in line with the rectangle before it is read
      }
    // Must follow the loop above, since asking for the rectangle can change the transform read
    // here.
    ctx.world = parent.world * LocalMatrix(o.transform());

    for (const auto& c : components) {
      switch (KindOf(*c)) {
        case Kind::Animator: {
          auto* animator = static_cast<Animator*>(c.get());
          if (!animator->enabled()) break;
          // Pose eases by deltaTime on each call, so it should run once per animator and frame; a
          // second call would advance the blend again.
          framePoses.push_back(poses.Pose(*animator, deltaTime));
          const CharacterPose& pose = framePoses.back();
          const glm::mat4 body =
              glm::translate(glm::mat4(1.0f), pose.rootOffset) *
              glm::rotate(glm::mat4(1.0f), glm::radians(pose.rootYaw), {0, 1, 0});
          // Carries the body's motion from the Animator's space into world space. For a child with
          // matrix world * local, delta * world * local equals world * body * local, as if the
          // body's offset and turn sat between the Animator and the child.
          frameDeltas.push_back(ctx.world * body * glm::inverse(ctx.world));
          ctx.pose = &pose;
          ctx.poseDelta = &frameDeltas.back();
          break;
        }
        case Kind::Canvas: {
          auto* canvas = static_cast<Canvas*>(c.get());
          if (!canvas->enabled()) break;
          // The outermost enabled canvas becomes the root and decides between world space and
          // overlay. A nested canvas changes only the sorting, and only when it overrides it.
          if (!ctx.rootCanvas) {
            ctx.rootCanvas = canvas;
            ctx.sortingCanvas = canvas;
          } else if (canvas->overrideSorting) {
            ctx.sortingCanvas = canvas;
          }
          break;
        }
        case Kind::Camera: {
          auto* camera = static_cast<Camera*>(c.get());
          if (!camera->enabled()) break;
          if (!mainCamera && o.tag == "MainCamera") mainCamera = camera;
          // The strict comparison keeps the first camera found when depths are equal.
          if (!lowestCamera || camera->depth < lowestCamera->depth) lowestCamera = camera;
          break;
        }
        case Kind::Light: {
          auto* l = static_cast<Light*>(c.get());
          // Only the first enabled light in walk order is used; the shader takes a single
          // direction and colour.
          if (!light && l->enabled()) light = l;
          break;
        }
        default:
          break;
      }
    }
    for (const auto& c : components) {
      switch (KindOf(*c)) {
        case Kind::Renderer:
          AddRenderer(*static_cast<Renderer*>(c.get()), ctx);
          break;
        case Kind::Particles:
          AddParticles(*static_cast<ParticleSystem*>(c.get()), ctx);
          break;
        case Kind::Image:
        case Kind::Text: {
          auto* g = static_cast<Graphic*>(c.get());
          // A graphic needs a canvas above it or on its own object for sorting, and a
          // RectTransform for its shape; without either it is not drawn.
          if (!g->enabled() || !ctx.rootCanvas || !rect) break;
          uiItems.push_back({g, rect, ctx.world, ctx.sortingCanvas,
                             ctx.rootCanvas->renderMode == RenderMode::WorldSpace});
          break;
        }
        default:
          break;
      }
    }
    // Children come after their parent's own graphics, and BuildUi's stable sort keeps that order,
    // so they are drawn over the parent.
    for (Transform* child : o.transform().children()) Visit(child->gameObject(), ctx);
  }

  // --- UI pieces -------------------------------------------------------------------------------

  void Emit(const glm::mat4& world, glm::vec2 p, glm::vec2 uv, const Color& color, UiFill fill) {
    // `p` lies in the rectangle's own plane at z = 0; the world matrix is applied here, so
    // vertices of different objects can share one list.
    uiVertices.push_back(UiPainter::Vertex(glm::vec3(world * glm::vec4(p, 0, 1)), uv, color, fill));
  }

  void BuildImage(const UiItem& item, Image& image) {
    Color color = image.color;
    color.a = image.DrawnAlpha();
    // Written as a negated comparison so that a NaN alpha is skipped too.
    if (!(color.a > 0.001f)) return;
    Rect r = item.rect->rect();
    const SpriteLibrary::Sprite sprite = sprites->Find(image.sprite);
    // Shrinks the rectangle to the sprite's proportions and centres it. A square sprite in 200 by
    // 100 gets a width of 100 and moves 50 right; in 100 by 200 it gets a height of 100 and moves
    // 50 up. The height test guards the division.
    if (image.preserveAspect && sprite.aspect > 0 && r.height > 0) {
      const float aspect = r.width / r.height;
      if (aspect > sprite.aspect) {
        const float w = r.height * sprite.aspect;
        r = Rect(r.x + (r.width - w) * 0.5f, r.y, w, r.height);
      } else {
        const float h = r.width / sprite.aspect;
        r = Rect(r.x, r.y + (r.height - h) * 0.5f, r.width, h);
      }
    }
    // The shape flags are tested before the texture, and a sprite with neither is a plain coloured
    // rectangle.
    const UiFill fill = sprite.round     ? UiFill::Circle
                        : sprite.rounded ? UiFill::Rounded
                        : sprite.pill    ? UiFill::Pill
                        : sprite.texture ? UiFill::Sprite
                                         : UiFill::Solid;
    const size_t first = uiVertices.size();
    if (image.type == Image::Type::Filled) {
      for (const FillVertex& v : FillTriangles(r, image.fillMethod, image.fillOrigin,
                                               image.fillClockwise, image.fillAmount()))
        Emit(item.world, v.position, v.uv, color, fill);
    } else {
      const glm::vec2 lo = r.min(), hi = r.max();
      const glm::vec2 corners[] = {lo, {hi.x, lo.y}, hi, lo, hi, {lo.x, hi.y}};
      const glm::vec2 uvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
      for (int i = 0; i < 6; ++i) Emit(item.world, corners[i], uvs[i], color, fill);
    }
    // A fill amount of 0 gives no triangles, so no piece is recorded.
    if (uiVertices.size() > first) {
      uiPieces.push_back({first, uiVertices.size() - first, sprite.texture, item.worldSpace});
      ++stats.uiPieces;
    }
  }

  // Lays the text out and emits effect copies, glyphs and inline sprites in drawing order. Glyph
  // quads in a row share one piece; each drawn sprite splits the run because it needs its own
  // texture.
  void BuildText(const UiItem& item, Text& text) {
    const float groupAlpha = CanvasGroup::CombinedAlpha(text.gameObject());
    if (!(groupAlpha > 0.001f) || text.text.empty()) return;
    TextBlock block;
    block.rect = item.rect->rect();
    block.alignment = text.alignment;
    block.lineSpacing = text.lineSpacing;
    block.regularFont = regularFont;
    block.boldFont = boldFont;
    if (!text.font.empty()) {
      const int named = atlas.FindFont(text.font);
      // A named font replaces both weights, so bold runs use it as well. An unknown name leaves
      // the default pair.
      if (named >= 0) block.regularFont = block.boldFont = named;
    }
    const TextLayout layout = LayoutText(atlas, text.Runs(), block);
    size_t first = uiVertices.size();
    // Ends the current run as a piece with the given texture, 0 for glyphs, and starts the next
    // one. An empty run records nothing, so it can be called freely.
    auto close = [&](GLuint sprite) {
      if (uiVertices.size() > first)
        uiPieces.push_back({first, uiVertices.size() - first, sprite, item.worldSpace});
      first = uiVertices.size();
    };
    // Shadows and outlines first, so that the text lies over them.
    for (const auto& c : text.gameObject().components()) {
      const auto* effect = dynamic_cast<const Shadow*>(c.get());
      if (!effect || !effect->enabled()) continue;
      for (int copy = 0; copy < effect->CopyCount(); ++copy) {
        const glm::vec2 offset = effect->CopyOffset(copy);
        for (const LaidOutQuad& q : layout.quads) {
          // Inline sprites cast no shadow or outline.
          if (q.sprite >= 0) continue;
          // The distance is meant for the label's own size: smaller runs get a thinner rim.
          const float runScale = text.fontSize > 0 ? q.size / text.fontSize : 1.0f;
          Color color = effect->effectColor;
          // Opacities multiply: effect 0.5, group 0.5 and glyph 0.8 give 0.2. This way a faded
          // label fades its shadow too.
          color.a *= groupAlpha * (effect->useGraphicAlpha ? q.color.a : 1.0f);
          if (!(color.a > 0.001f)) continue;
          ++stats.uiPieces;
          // Corners run counter-clockwise from the lower left, while atlas v grows downward, so
          // the lower corners take uvMax.y.
          const glm::vec2 uvs[] = {{q.uvMin.x, q.uvMax.y},
                                   {q.uvMax.x, q.uvMax.y},
                                   {q.uvMax.x, q.uvMin.y},
                                   {q.uvMin.x, q.uvMin.y}};
          for (int i : {0, 1, 2, 0, 2, 3})
            Emit(item.world, q.corners[i] + offset * runScale, uvs[i], color, UiFill::Text);
        }
      }
    }
    for (const LaidOutQuad& q : layout.quads) {
      Color color = q.color;
      color.a *= groupAlpha;
      if (!(color.a > 0.001f)) continue;
      // Counts quads, not entries in uiPieces: five visible letters without effects add 5 here but
      // form one piece.
      ++stats.uiPieces;
      if (q.sprite >= 0) {
        // Flushes the glyphs before the sprite, so they keep their own texture and their place in
        // the order.
        close(0);
        const SpriteLibrary::Sprite sprite = sprites->Find(layout.sprites[q.sprite]);
        const UiFill fill = sprite.round     ? UiFill::Circle
                            : sprite.rounded ? UiFill::Rounded
                            : sprite.pill    ? UiFill::Pill
                            : sprite.texture ? UiFill::Sprite
                                             : UiFill::Solid;
        const glm::vec2 uvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // White, with only the alpha taken over, so the text colour does not tint the sprite.
        for (int i : {0, 1, 2, 0, 2, 3})
          Emit(item.world, q.corners[i], uvs[i], Color(1, 1, 1, color.a), fill);
        close(sprite.texture);
        continue;
      }
      const glm::vec2 uvs[] = {{q.uvMin.x, q.uvMax.y},
                               {q.uvMax.x, q.uvMax.y},
                               {q.uvMax.x, q.uvMin.y},
                               {q.uvMin.x, q.uvMin.y}};
      for (int i : {0, 1, 2, 0, 2, 3}) Emit(item.world, q.corners[i], uvs[i], color, UiFill::Text);
    }
    // Records the glyphs after the last sprite, or the whole label when it has none.
    close(0);
  }

  // Sorts the collected graphics and turns them into vertices. Pieces are recorded in the sorted
  // order and DrawUi keeps it, so later graphics cover earlier ones.
  void BuildUi() {
    // Overlay layers in sorting order; inside a layer and among equal orders, hierarchy order.
    std::stable_sort(uiItems.begin(), uiItems.end(), [](const UiItem& a, const UiItem& b) {
      if (a.worldSpace != b.worldSpace) return a.worldSpace;  // world-space pieces first
      // World-space items compare equal, so the stable sort leaves them in hierarchy order.
      if (a.worldSpace) return false;
      // Not null here: Visit sets the sorting canvas together with the root canvas, and items
      // without a root are not collected.
      return a.sortingCanvas->sortingOrder < b.sortingCanvas->sortingOrder;
    });
    for (const UiItem& item : uiItems) {
      if (auto* image = dynamic_cast<Image*>(item.graphic))
        BuildImage(item, *image);
      else if (auto* text = dynamic_cast<Text*>(item.graphic))
        BuildText(item, *text);
    }
  }

  // Draws either the world-space or the overlay pieces. The painter is started at the first match,
  // so a frame without such pieces costs no state changes or draw calls.
  void DrawUi(bool worldSpace, const glm::mat4& viewProjection) {
    bool begun = false;
    for (const UiPiece& piece : uiPieces) {
      if (piece.worldSpace != worldSpace) continue;
      if (!begun) {
        painter.Begin(viewProjection, worldSpace);
        begun = true;
      }
      painter.Triangles(&uiVertices[piece.first], piece.count, piece.sprite);
    }
    if (begun) stats.drawCalls += painter.End();
  }

  // --- Meshes ----------------------------------------------------------------------------------

  void DrawBatches(const glm::mat4& view, const glm::mat4& projection, Engine& engine) {
    // Blended copies are drawn from the farthest to the nearest, so that nearer ones cover
    // farther ones (they write no depth).
    const glm::vec4 depthRow(view[0][2], view[1][2], view[2][2], view[3][2]);
    // The view's third row times the instance's translation gives its camera-space z, without a
    // full matrix product. Points in front are negative, so ascending order is farthest first: -20
    // comes before -5.
    auto depth = [&](const InstanceData& d) { return glm::dot(depthRow, d.model[3]); };
    for (Batch& b : batches)
      if (b.key.blended && b.instances.size() > 1)
        std::sort(
            b.instances.begin(), b.instances.end(),
            [&](const InstanceData& x, const InstanceData& y) { return depth(x) < depth(y); });

    // One upload for the whole frame: opaque batches first, then blended ones.
    size_t total = 0;
    // Gives each batch its place in the buffer. An InstanceData is 64 + 3 * 16 = 112 bytes, so
    // after 3 opaque instances a blended batch starts at byte 336. The upload and the draws below
    // rely on these offsets.
    for (bool blended : {false, true})
      for (Batch& b : batches) {
        if (b.key.blended != blended || b.instances.empty()) continue;
        b.byteOffset = total * sizeof(InstanceData);
        total += b.instances.size();
      }
    // Leaves before any GL state is touched when there is nothing to draw.
    if (total == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const size_t bytes = total * sizeof(InstanceData);
    // At least doubles when it grows: from 560 bytes, a need of 700 gives 1120, so a slowly
    // growing scene seldom changes the size.
    if (bytes > instanceCapacity) instanceCapacity = std::max(bytes, instanceCapacity * 2);
    // A fresh store each frame, so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr,
                 GL_DYNAMIC_DRAW);
    for (const Batch& b : batches)
      if (!b.instances.empty())
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(b.byteOffset),
                        static_cast<GLsizeiptr>(b.instances.size() * sizeof(InstanceData)),
                        b.instances.data());

    // Must come before the glUniform calls, which act on the program in use.
    glUseProgram(program);
    const glm::mat4 viewProjection = projection * view;
    glUniformMatrix4fv(uViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(uView, 1, GL_FALSE, glm::value_ptr(view));
    glm::vec3 toLight = glm::normalize(glm::vec3(0.35f, 1.0f, -0.45f));
    glm::vec3 lightColor(1.0f);
    if (light) {
      // A light shines along its forward axis, while the shader wants the direction toward the
      // light, hence the minus.
      toLight = -glm::normalize(light->transform().forward());
      lightColor = glm::vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
    }
    const RenderSettings& rs = engine.renderSettings();
    glUniform3fv(uLightDirection, 1, glm::value_ptr(toLight));
    glUniform3fv(uLightColor, 1, glm::value_ptr(lightColor));
    // The added 0.15 keeps a floor of light, so surfaces facing away from the sun stay visible
    // even with black ambient light.
    glUniform3f(uAmbient, rs.ambientLight.r + 0.15f, rs.ambientLight.g + 0.15f,
                rs.ambientLight.b + 0.15f);
    glUniform3f(uFogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    // The on flag travels in z, which the shader compares with 0.5.
    glUniform3f(uFog, rs.fogStartDistance, rs.fogEndDistance, rs.fog ? 1.0f : 0.0f);

    // The engine's camera space is mirrored against GL's, so front faces wind the other way.
    glFrontFace(glm::determinant(glm::mat3(view)) < 0 ? GL_CW : GL_CCW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Opaque batches go first and fill the depth buffer, so blended ones are hidden behind solid
    // objects but still show what lies behind them.
    for (bool blended : {false, true})
      for (const Batch& b : batches) {
        if (b.key.blended != blended || b.instances.empty()) continue;
        if (blended) BeginAlphaBlending();
        if (b.key.mesh->doubleSided)
          glDisable(GL_CULL_FACE);
        else
          glEnable(GL_CULL_FACE);
        meshes.DrawInstanced(*b.key.mesh, b.key.subMesh, instanceBuffer, b.byteOffset,
                             static_cast<int>(b.instances.size()));
        ++stats.drawCalls;
        stats.meshInstances += static_cast<int>(b.instances.size());
        // A range of 36 indices is 12 triangles; drawn 10 times it adds 120.
        stats.triangles += static_cast<int>(b.key.mesh->subMeshes[b.key.subMesh].indexCount / 3 *
                                            b.instances.size());
      }
    // BeginAlphaBlending turned depth writes off and leaves it to the caller to turn them on
    // again.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // With no vertex array bound, later buffer bindings cannot change the last mesh's setup.
    glBindVertexArray(0);
  }

  // Draws one frame into the framebuffer that is currently bound and returns its counts. The
  // per-frame lists are emptied at the start rather than the end, so they hold scene pointers
  // between frames that must not be read.
  RenderStats Render(Engine& engine, int width, int height) {
    stats = {};
    if (!ready || width <= 0 || height <= 0) return stats;
    deltaTime = engine.clock().deltaTime();
    clockTime = engine.clock().time();
    for (Batch& b : batches) b.instances.clear();  // batches stay, keeping their storage
    framePoses.clear();
    frameDeltas.clear();
    uiItems.clear();
    uiVertices.clear();
    uiPieces.clear();
    mainCamera = lowestCamera = nullptr;
    light = nullptr;

    Context root;
    // The roots are copied before the walk, so a change to the scene's list meanwhile cannot upset
    // the loop.
    for (const auto& scene : engine.scenes().allScenes())
      for (SceneObject* object : std::vector<SceneObject*>(scene->GetRootGameObjects()))
        Visit(*object, root);
    // Comes after the whole walk, so that the poses read in it are marked as used before unread
    // ones age; it also advances the tracker's frame count.
    poses.EndFrame();

    // The tag beats depth: a camera tagged MainCamera is chosen even when another has a lower
    // depth.
    Camera* camera = mainCamera ? mainCamera : lowestCamera;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // These defaults apply when no enabled camera was found, so the scene is still visible.
    glm::mat4 view = LookFrom({0, 7, -9}, {0, 0, 6});
    glm::mat4 projection = glm::perspective(glm::radians(60.0f), aspect, 0.3f, 1000.0f);
    Color background = Color::FromBytes(49, 77, 121);
    if (camera) {
      view = camera->worldToCameraMatrix();
      projection = camera->projectionMatrix(aspect);
      background = camera->backgroundColor;
    }

    BuildUi();
    // Text layout can add glyphs to the atlas, so the upload has to come after BuildUi and before
    // the first DrawUi.
    painter.SyncAtlas(atlas);

    glViewport(0, 0, width, height);
    // glClear obeys the depth mask; with writes off, last frame's depth would remain.
    glDepthMask(GL_TRUE);
    glClearColor(background.r, background.g, background.b, 1);
    glClearDepthf(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawBatches(view, projection, engine);
    // Follows the meshes, so their depth is already in the buffer when world-space UI is drawn.
    DrawUi(true, projection * view);
    const Screen& screen = engine.screen();
    // The overlay is laid out in the screen's units, not the framebuffer's. With a 1280-wide
    // screen and a 2560-wide target, each unit covers two pixels. A screen size of 0 falls back to
    // the target's.
    const float w = screen.width > 0 ? static_cast<float>(screen.width) : static_cast<float>(width);
    const float h =
        screen.height > 0 ? static_cast<float>(screen.height) : static_cast<float>(height);
    // The origin is the lower left with y up. The wide depth range keeps elements with a z offset
    // from being clipped.
    DrawUi(false, glm::ortho(0.0f, w, 0.0f, h, -1e6f, 1e6f));
    glEnable(GL_DEPTH_TEST);
    return stats;
  }
};

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}
SceneRenderer::~SceneRenderer() = default;

// Refers to the live counters, which the next Render resets; copy them to keep them.
const RenderStats& SceneRenderer::lastStats() const {
  return impl_->stats;
}

// Builds the GL objects and loads the fonts; needs a current context. False means `error` is set
// and Render will draw nothing.
bool SceneRenderer::Initialize(const std::filesystem::path& assetsDir, std::string& error) {
  Impl& r = *impl_;
  r.program = BuildShaderProgram(kMeshVertexShader, kMeshFragmentShader, "mesh shader", error);
  if (!r.program) return false;
  r.uViewProjection = glGetUniformLocation(r.program, "uViewProjection");
  r.uView = glGetUniformLocation(r.program, "uView");
  r.uLightDirection = glGetUniformLocation(r.program, "uLightDirection");
  r.uLightColor = glGetUniformLocation(r.program, "uLightColor");
  r.uAmbient = glGetUniformLocation(r.program, "uAmbient");
  r.uFogColor = glGetUniformLocation(r.program, "uFogColor");
  r.uFog = glGetUniformLocation(r.program, "uFog");
  glGenBuffers(1, &r.instanceBuffer);
  if (!r.painter.Initialize(error)) return false;

  const std::filesystem::path fonts = assetsDir / "fonts";
  std::string fontError;
  // A failure here is not final, since the fallbacks below may find another font; fontError is
  // kept for the message in case none loads.
  r.regularFont =
      r.atlas.AddFontFile("Quicksand-Regular", fonts / "Quicksand-Regular.ttf", fontError);
  r.boldFont = r.atlas.AddFontFile("Quicksand-Bold", fonts / "Quicksand-Bold.ttf", fontError);
  // With an error code, a missing folder gives an empty loop instead of an exception.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(fonts, ec)) {
    if (entry.path().extension() != ".ttf") continue;
    const std::string name = entry.path().stem().string();
    // Skips names already in the atlas, such as the two loaded above. The others become available
    // to labels by their file name without the extension.
    if (r.atlas.FindFont(name) >= 0) continue;
    std::string ignored;
    // An unreadable extra font costs only a warning; startup goes on.
    if (r.atlas.AddFontFile(name, entry.path(), ignored) < 0) Log::Warning("[Renderer] " + ignored);
  }
  // Falls back to the bold font, then to the first one loaded, and fails only when the atlas has
  // none.
  if (r.regularFont < 0) r.regularFont = r.boldFont;
  if (r.regularFont < 0 && r.atlas.fontCount() > 0) r.regularFont = 0;
  if (r.regularFont < 0) {
    error = "no font could be loaded from " + fonts.string() + ": " + fontError;
    return false;
  }
  r.sprites = std::make_unique<SpriteLibrary>(assetsDir / "sprites");
  r.ready = true;
  return true;
}

RenderStats SceneRenderer::Render(Engine& engine, int width, int height) {
  return impl_->Render(engine, width, height);
}

}  // namespace platform

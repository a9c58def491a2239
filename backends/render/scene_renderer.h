// The renderer: draws one frame of an engine (the scene through its camera, particle effects, the
// world's labels, then the overlay UI) into the framebuffer that is bound. One OpenGL ES 3.0 code
// path for the desktop window, the browser (WebGL2) and offscreen screenshots. Owned by the
// front-end; every call needs the GL context it was initialised in to be current.
//
// What a frame draws, collected by walking every loaded scene (inactive objects skipped):
// - MeshRenderer and SkinnedMeshRenderer: the mesh named by `mesh`, built in (built_in_meshes.h)
//   or registered (platform/presentation/presentation_registry.h); an unknown name draws a cube,
//   warned once. Index range i takes material slot i (the last slot
//   when there are fewer). Materials: "_BaseColor"; shader "Lit" (sun and ambient light), "Unlit",
//   or "Stripes" (bands of "_BaseColor" and "_StripeColor", "_StripeCount" per unit of height,
//   default 6). A colour with alpha below 1 is blended, after everything opaque.
// - The "Character" mesh, part by part in the pose its nearest Animator gives through the pose
//   rule registered for its controller (pose_tracker.h);
//   other renderers below that Animator (hats, props) move with the character's body.
// - ParticleSystem effects that are playing (particle_simulation.h), blended and unlit; a spark
//   whose look names a registered mesh is drawn as that mesh.
// - Camera: the first enabled camera on an object tagged "MainCamera", else the enabled camera of
//   lowest depth, else a view from behind and above the origin. Its field of view, clip planes,
//   background colour and view override are used. Light: the first enabled Light, else a sun from
//   above. Fog: linear, from the engine's RenderSettings, on the distance along the view.
// - Image and Text under canvases: world-space canvases in the scene (depth tested), overlay
//   canvases on top in sorting order. Images: colour, sprite (<assets>/sprites/NAME.png; "Circle"
//   and "Knob" are round, "Rounded" and "Pill" rounded rectangles; others a plain rectangle), fill; text: rich-text runs in the fonts under
//   <assets>/fonts, beneath them the copies a Shadow or Outline on the object asks for; all faded
//   by the canvas groups above them.
// Copies of one mesh index range are drawn instanced: a crowd costs a draw call per character part
// and per opaque/blended pass, whatever its size.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

class Engine;

struct RenderStats {
  int drawCalls = 0;      // glDraw* calls in the frame
  int meshInstances = 0;  // instances drawn (a character counts once per part)
  int characters = 0;     // posed characters
  int particles = 0;
  int uiPieces = 0;  // images, glyphs and inline sprites
  int triangles = 0;
};

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Builds the shaders and loads the fonts (<assetsDir>/fonts/Quicksand-Regular.ttf and -Bold;
  // every other .ttf there by file name). Returns false with `error` set when the context cannot
  // run the shaders or no font loads.
  bool Initialize(const std::filesystem::path& assetsDir, std::string& error);

  // Draws the engine's current frame into the bound framebuffer, `width` by `height` pixels. The
  // overlay UI is laid out in the engine's screen size, which front-ends keep equal to it.
  RenderStats Render(Engine& engine, int width, int height);
  const RenderStats& lastStats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform

/*
 * Copies one authored set of canvas and scaler values onto a live canvas, and registers those same
 * ten values as the fields of an asset that authors can create.
 */
#include "toolkit/menus/settings/new_canvas_settings.h"

#include "platform/reflection/type_registry.h"
#include "toolkit/menus/internal/load_checks.h"

namespace VantoraTools::Menus {

// Overwrites whatever the canvas and scaler held before. Values are copied whatever scaleMode is,
// so the result does not depend on the scaler's earlier state.
void NewCanvasSettings::ApplyTo(platform::Canvas& canvas, platform::CanvasScaler& scaler) const {
  canvas.renderMode = renderMode;
  scaler.uiScaleMode = scaleMode;
  scaler.scaleFactor = scaleFactor;
  scaler.referenceResolution = referenceResolution;
  scaler.screenMatchMode = screenMatchMode;
  scaler.matchWidthOrHeight = matchWidthOrHeight;
  scaler.physicalUnit = physicalUnit;
  scaler.fallbackScreenDPI = fallbackScreenDPI;
  scaler.defaultSpriteDPI = defaultSpriteDPI;
  scaler.referencePixelsPerUnit = referencePixelsPerUnit;
}

}  // namespace VantoraTools::Menus

THRONG_REFLECT(VantoraTools::Menus::NewCanvasSettings, "VantoraTools.Menus.NewCanvasSettings",
               platform::Asset) {
  using VantoraTools::Menus::NewCanvasSettings;
  VantoraTools::Menus::Internal::CreateAssetMenu(type, "VantoraTools/Menus/CanvasSettings",
                                                 "NewCanvasSettings");
  // A setting added to the class needs an entry here to be authored and, separately, a line in
  // ApplyTo to reach the canvas or scaler; nothing ties the two lists together.
  type.Field("renderMode", &NewCanvasSettings::renderMode)
      .Field("scaleMode", &NewCanvasSettings::scaleMode)
      .Field("scaleFactor", &NewCanvasSettings::scaleFactor)
      .Field("referenceResolution", &NewCanvasSettings::referenceResolution)
      .Field("screenMatchMode", &NewCanvasSettings::screenMatchMode)
      .Field("matchWidthOrHeight", &NewCanvasSettings::matchWidthOrHeight)
      .Field("physicalUnit", &NewCanvasSettings::physicalUnit)
      .Field("fallbackScreenDPI", &NewCanvasSettings::fallbackScreenDPI)
      .Field("defaultSpriteDPI", &NewCanvasSettings::defaultSpriteDPI)
      .Field("referencePixelsPerUnit", &NewCanvasSettings::referencePixelsPerUnit);
}

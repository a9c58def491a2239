/*
 * Adds lines to the checker panel by cloning an authored original, filling in its texts and moving
 * it to the end, and gives the clones back on request. Titles are tracked by the original that
 * made them, value lines in one list scoped to the engine run.
 */
#include "monetisation/integration_checker/panel_lines.h"

#include "platform/reflection/type_registry.h"
#include "platform/ui/text.h"
#include "toolkit/core/design_patterns/engine_run.h"

namespace VantoraTools::OrlumManager::IntegrationCheckers {

namespace {
Core::DesignPatterns::Helpers::RunScoped<std::vector<platform::Handle<Info>>> g_infos;
}  // namespace

void Title::AddTitle(const std::string& _title) {
  Title* line = Clone();
  if (!line) return;
  titles.emplace_back(line);
  if (platform::Text* text = line->titleText.get()) text->text = "-- " + _title + " --";
  // A reused clone can still hold its earlier place among the siblings, so it is moved to the end
  // to keep titles and values in call order.
  line->transform().SetAsLastSibling();
}

void Title::UncloneAll() {
  for (const platform::Handle<Title>& line : titles)
    if (Title* clone = line.get()) clone->Unclone();
  // Emptying the list keeps the next closing from giving the same clones back twice.
  titles.clear();
}

std::vector<platform::Handle<Info>>& Info::infos() {
  return g_infos.Get();
}

void Info::AddInfo(const std::string& _title, const std::string& _value) {
  Info* line = Clone();
  if (!line) return;
  infos().emplace_back(line);
  // "State" becomes "State:", while an empty title clears whatever text the clone held.
  if (platform::Text* text = line->titleText.get()) text->text = _title.empty() ? "" : _title + ":";
  if (platform::Text* text = line->valueText.get()) text->text = _value;
  line->transform().SetAsLastSibling();
}

void Info::UncloneAll() {
  for (const platform::Handle<Info>& line : infos())
    if (Info* clone = line.get()) clone->Unclone();
  infos().clear();
}

}  // namespace VantoraTools::OrlumManager::IntegrationCheckers

using VantoraTools::OrlumManager::IntegrationCheckers::Info;
using VantoraTools::OrlumManager::IntegrationCheckers::Title;

THRONG_REFLECT(Title, "VantoraTools.OrlumManager.IntegrationCheckers.Title", platform::Behaviour) {
  type.Field("titleText", &Title::titleText);
}
THRONG_REFLECT(Info, "VantoraTools.OrlumManager.IntegrationCheckers.Info", platform::Behaviour) {
  type.Field("titleText", &Info::titleText).Field("valueText", &Info::valueText);
}

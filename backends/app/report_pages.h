// The designer's and the analyst's pages: the level report (the built-in player's best and worst
// runs over the levels) and the analytics funnel, each as text for the terminal, JSON and one
// self-contained HTML page with charts drawn as inline SVG (no outside script, style or font).
#pragma once

#include <string>
#include <vector>

#include "platform/engine/autoplay_hook.h"
#include "platform/services/analytics_funnel.h"

namespace app {

// One level of the report: the same index played by the best and by the worst player.
struct ReportLevel {
  int index = 0;
  platform::AutoplayLevelRecord best, worst;
};

std::string LevelReportText(const std::vector<ReportLevel>& levels);
std::string LevelReportJson(const std::vector<ReportLevel>& levels);
std::string LevelReportHtml(const std::vector<ReportLevel>& levels);

std::string FunnelText(const platform::FunnelReport& report);
std::string FunnelHtml(const platform::FunnelReport& report, const std::string& source);

// Text made safe inside HTML elements and attribute values.
std::string HtmlEscape(const std::string& text);

}  // namespace app

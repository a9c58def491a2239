// Text, JSON and HTML of the level report and the funnel. The charts are SVG drawn here: a step
// chart of head count over distance (one line per player) and bars of the share of players who
// reach each level.
#include "backends/app/report_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace app {
namespace {

// The format must hold exactly one conversion for a double and may carry text around it: "%.1f s"
// with 12.34 gives "12.3 s". Results longer than 63 characters are cut, which is ample for the
// short numbers formatted here.
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string Outcome(const platform::AutoplayLevelRecord& r) { return r.won ? "won" : "lost"; }

// A negative margin stands for no value and is shown as a dash, while 0 is a real result.
// RecordJson makes the same distinction with null.
std::string Margin(const platform::AutoplayLevelRecord& r) {
  return r.margin < 0 ? "-" : std::to_string(r.margin);
}

constexpr const char* kStyle =
    "body{font-family:sans-serif;margin:24px;color:#222;background:#fafafa}"
    "table{border-collapse:collapse;margin:12px 0}"
    "th,td{border:1px solid #ccc;padding:4px 10px;text-align:right}"
    "th{background:#eee}td.name{text-align:left}"
    ".won{color:#1a7f37}.lost{color:#c62828}"
    ".chart{display:inline-block;margin:8px 16px 16px 0;vertical-align:top}"
    ".chart h3{margin:4px 0;font-size:15px}"
    "svg text{font-size:11px;fill:#444}";

// Leaves the body element open: each page function appends its content and closes body and html
// itself. The title is escaped here, so callers pass it as plain text.
std::string PageStart(const std::string& title) {
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" +
         HtmlEscape(title) + "</title><style>" + kStyle + "</style></head><body>\n<h1>" +
         HtmlEscape(title) + "</h1>\n";
}

// Nice round tick spacing for an axis that reaches `top`.
double TickStep(double top) {
  // Zero or less has no logarithm to work with, so it gets a step of 1. Otherwise a fifth of the
  // range is rounded up to 1, 2, 5 or 10 times a power of ten, which keeps the axis to about five
  // steps. For a top of 137 the raw step is 27.4 and the power 10; 10 and 20 are too small, so the
  // step is 50.
  if (top <= 0) return 1;
  double raw = top / 5.0, power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (raw <= m * power) return m * power;
  // Reached only if rounding in the logarithm leaves raw just above the largest candidate.
  return 10 * power;
}

struct Series {
  // The label is escaped when drawn, but the colour goes into the SVG attributes as it is, so it
  // must be a plain CSS colour.
  std::string label, colour;
  // Not owned: the vector must outlive the StepChart call. LevelReportHtml points into its levels
  // argument, which does.
  const std::vector<std::pair<float, int>>* points;
};

// Head count (y) over distance (x), each series a polyline of its points.
std::string StepChart(const std::vector<Series>& series) {
  // The margins leave a plot area of 404 by 178 pixels: 460 - 44 - 12 across and 220 - 12 - 30
  // down. The left one holds the head count labels and the bottom one the distance labels.
  const double w = 460, h = 220, left = 44, right = 12, top = 12, bottom = 30;
  // Starting at 1 rather than 0 keeps the divisions in px and py valid when the curves are empty
  // or hold only zeros.
  double maxX = 1, maxY = 1;
  for (const Series& s : series)
    for (const auto& [x, y] : *s.points) {
      maxX = std::max(maxX, static_cast<double>(x));
      maxY = std::max(maxY, static_cast<double>(y));
    }
  const double stepY = TickStep(maxY), stepX = TickStep(maxX);
  // The vertical axis is stretched to a whole number of steps so that its top is a grid line: 137
  // with a step of 50 becomes 150. The horizontal axis is left alone, so the longest curve ends
  // exactly at the right edge.
  maxY = std::ceil(maxY / stepY) * stepY;
  auto px = [&](double x) { return left + x / maxX * (w - left - right); };
  // SVG counts y downwards, so the value is subtracted from the base line: 0 lands at 190 and maxY
  // at 12. Across, px maps 0 to 44 and maxX to 448.
  auto py = [&](double y) { return h - bottom - y / maxY * (h - top - bottom); };
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Format("%.0f", w) +
                    "\" height=\"" + Format("%.0f", h) + "\" role=\"img\">";
  // The small allowance keeps the top line when repeated adding of the step lands a hair above
  // maxY.
  for (double y = 0; y <= maxY + 1e-9; y += stepY) {
    svg += "<line x1=\"" + Format("%.1f", left) + "\" x2=\"" + Format("%.1f", w - right) +
           "\" y1=\"" + Format("%.1f", py(y)) + "\" y2=\"" + Format("%.1f", py(y)) +
           "\" stroke=\"#e3e3e3\"/><text x=\"" + Format("%.1f", left - 6) + "\" y=\"" +
           Format("%.1f", py(y) + 4) + "\" text-anchor=\"end\">" + Format("%.0f", y) + "</text>";
  }
  for (double x = 0; x <= maxX + 1e-9; x += stepX)
    svg += "<text x=\"" + Format("%.1f", px(x)) + "\" y=\"" + Format("%.1f", h - bottom + 14) +
           "\" text-anchor=\"middle\">" + Format("%.0f", x) + "</text>";
  svg += "<text x=\"" + Format("%.1f", w - right) + "\" y=\"" + Format("%.1f", h - 2) +
         "\" text-anchor=\"end\">distance</text>";
  for (const Series& s : series) {
    std::string points;
    // Points are joined in stored order by straight lines, without sorting, so each curve must
    // already run by distance. The title inside the polyline gives browsers a tooltip with the
    // label.
    for (const auto& [x, y] : *s.points)
      points += Format("%.1f", px(x)) + "," + Format("%.1f", py(y)) + " ";
    svg += "<polyline fill=\"none\" stroke-width=\"2\" stroke=\"" + s.colour + "\" points=\"" +
           points + "\"><title>" + HtmlEscape(s.label) + "</title></polyline>";
  }
  // Entries are set at a fixed 90 pixels apart without measuring the text, so the two entries of
  // the level report start at 52 and 142. Longer labels or more series would need a wider spacing
  // or a wider chart.
  double legendX = left + 8;
  for (const Series& s : series) {
    svg += "<rect x=\"" + Format("%.1f", legendX) + "\" y=\"" + Format("%.1f", top) +
           "\" width=\"10\" height=\"10\" fill=\"" + s.colour + "\"/><text x=\"" +
           Format("%.1f", legendX + 14) + "\" y=\"" + Format("%.1f", top + 9) + "\">" +
           HtmlEscape(s.label) + "</text>";
    legendX += 90;
  }
  return svg + "</svg>";
}

nlohmann::json RecordJson(const platform::AutoplayLevelRecord& r) {
  nlohmann::json curve = nlohmann::json::array();
  // Each point becomes a two-element array such as [12.35, 40]. Distances are rounded to two
  // decimals by scaling: 12.3456 becomes 1234.56, then 1235, then 12.35. The widening to double
  // comes first so that the float's own error does not show up as extra digits in the file.
  for (const auto& [x, y] : r.curve)
    curve.push_back({std::round(static_cast<double>(x) * 100) / 100, y});
  return {{"won", r.won},
          {"headCount", r.headCount},
          {"seconds", std::round(static_cast<double>(r.seconds) * 100) / 100},
          {"margin", r.margin < 0 ? nlohmann::json(nullptr) : nlohmann::json(r.margin)},
          {"curve", std::move(curve)}};
}

// With nobody to divide by the result is a dash instead of a division by zero. Otherwise 3 of 8
// gives "37.5 %". The counts become doubles before the division, as whole-number division would
// drop the fraction.
std::string Share(int64_t part, int64_t whole) {
  return whole > 0 ? Format("%.1f %%", 100.0 * static_cast<double>(part) /
                                           static_cast<double>(whole))
                   : "-";
}

std::string Players(int64_t count) {
  return std::to_string(count) + (count == 1 ? " player" : " players");
}

// The median may be absent, and it is tested before it is read.
std::string Median(const platform::FunnelLevel& level) {
  return level.medianSeconds ? Format("%.1f s", *level.medianSeconds) : "-";
}

}  // namespace

// Works byte by byte, which leaves UTF-8 text intact because the bytes of longer characters never
// equal these ASCII ones. Both kinds of quote are replaced, so the result also fits inside a
// quoted attribute. Apply it once only: a second pass would escape the ampersands that the first
// one wrote.
std::string HtmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// ---- Level report -------------------------------------------------------------------------------

std::string LevelReportText(const std::vector<ReportLevel>& levels) {
  std::string text;
  for (const ReportLevel& l : levels) {
    // Both players' results share this format, for example "won, head count 42, 31.5 s, margin 7".
    // The level id is added unescaped because the output is plain text.
    auto part = [](const platform::AutoplayLevelRecord& r) {
      return Outcome(r) + ", head count " + std::to_string(r.headCount) + ", " +
             Format("%.1f", static_cast<double>(r.seconds)) + " s, margin " + Margin(r);
    };
    text += "level " + std::to_string(l.index) + " (" + l.best.levelId + "): best " +
            part(l.best) + "; worst " + part(l.worst) + "\n";
  }
  return text;
}

std::string LevelReportJson(const std::vector<ReportLevel>& levels) {
  nlohmann::json rows = nlohmann::json::array();
  // The id is read from the best record alone, so both records of a row must belong to the same
  // level. The other two report formats rely on this as well.
  for (const ReportLevel& l : levels)
    rows.push_back({{"index", l.index},
                    {"levelId", l.best.levelId},
                    {"best", RecordJson(l.best)},
                    {"worst", RecordJson(l.worst)}});
  // The double braces make an object with the single key "levels", not an array. dump(1) indents
  // by one space, and it throws if a string is not valid UTF-8, so level ids must be.
  return nlohmann::json{{"levels", std::move(rows)}}.dump(1) + "\n";
}

std::string LevelReportHtml(const std::vector<ReportLevel>& levels) {
  std::string html = PageStart("Throng level report");
  html +=
      "<p>Each level played by the built-in player twice: <b>best</b> takes the better gate "
      "and the weakest block, <b>worst</b> the opposite. The margin is the fewest followers "
      "the crowd kept after a gate, a pickup or a block row (0 after a loss).</p>\n"
      "<table><tr><th rowspan=\"2\">index</th><th rowspan=\"2\">level</th>"
      "<th colspan=\"4\">best</th><th colspan=\"4\">worst</th></tr><tr>";
  // The second heading row repeats its four titles for each player. With the two cells that span
  // both rows this makes ten columns, which the loop over the levels has to match: index, id, then
  // four cells per record.
  for (int i = 0; i < 2; ++i) html += "<th>result</th><th>head count</th><th>time</th><th>margin</th>";
  html += "</tr>\n";
  for (const ReportLevel& l : levels) {
    html += "<tr><td>" + std::to_string(l.index) + "</td><td class=\"name\">" +
            HtmlEscape(l.best.levelId) + "</td>";
    // Going through pointers avoids copying the records with their curves. The order, best then
    // worst, must follow the headings.
    for (const platform::AutoplayLevelRecord* r : {&l.best, &l.worst})
      html += "<td class=\"" + Outcome(*r) + "\">" + Outcome(*r) + "</td><td>" +
              std::to_string(r->headCount) + "</td><td>" +
              Format("%.1f s", static_cast<double>(r->seconds)) + "</td><td>" + Margin(*r) +
              "</td>";
    html += "</tr>\n";
  }
  html += "</table>\n<h2>Head count along the track</h2>\n";
  // The curve colours equal those of .won and .lost in kStyle, but here they mark the player, not
  // the result: a best run that was lost is still drawn in green.
  for (const ReportLevel& l : levels) {
    html += "<div class=\"chart\"><h3>" + std::to_string(l.index) + ": " +
            HtmlEscape(l.best.levelId) + "</h3>" +
            StepChart({{"best", "#1a7f37", &l.best.curve}, {"worst", "#c62828", &l.worst.curve}}) +
            "</div>\n";
  }
  return html + "</body></html>\n";
}

// ---- Funnel -------------------------------------------------------------------------------------

std::string FunnelText(const platform::FunnelReport& report) {
  std::string text;
  char line[160];
  // Header and rows use the same column widths, so a change to one needs the same change in the
  // other. The widths add up to 79 characters with the newline. They are minimums, so a long level
  // name widens its row, and snprintf keeps it within the buffer.
  std::snprintf(line, sizeof line, "%-14s %8s %12s %9s %8s %9s %12s\n", "level", "starts",
                "completions", "failures", "players", "reached", "median time");
  text += line;
  for (const platform::FunnelLevel& l : report.levels) {
    // The casts to long long match %lld, since int64_t is a different type on some platforms. The
    // temporary strings behind c_str() live until the call has returned.
    std::snprintf(line, sizeof line, "%-14s %8lld %12lld %9lld %8lld %9s %12s\n",
                  l.name.c_str(), static_cast<long long>(l.starts),
                  static_cast<long long>(l.completions), static_cast<long long>(l.failures),
                  static_cast<long long>(l.players), Share(l.players, report.players).c_str(),
                  Median(l).c_str());
    text += line;
  }
  text += "funnel: " + Players(report.players) + ", " +
          std::to_string(report.events) + " events, " + std::to_string(report.skippedLines) +
          " damaged lines skipped\n";
  return text;
}

std::string FunnelHtml(const platform::FunnelReport& report, const std::string& source) {
  std::string html = PageStart("Throng level funnel");
  html += "<p>" + Players(report.players) + " read from " + HtmlEscape(source) +
          ": " + std::to_string(report.events) + " events, " +
          std::to_string(report.skippedLines) + " damaged lines skipped.</p>\n";

  // Bars: the share of players who started each level.
  const double w = std::max(320.0, 40.0 + 34.0 * static_cast<double>(report.levels.size())),
               h = 240, left = 40, bottom = 60, top = 12;
  html += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Format("%.0f", w) +
          "\" height=\"" + Format("%.0f", h) + "\" role=\"img\">";
  for (int pct = 0; pct <= 100; pct += 25) {
    // The plot is 168 pixels high, from 180 at 0 % up to 12 at 100 %, so the 50 % line is at 96.
    // The bars below use the same height and base line, which keeps them in step with the grid.
    double y = h - bottom - pct / 100.0 * (h - top - bottom);
    html += "<line x1=\"" + Format("%.0f", left) + "\" x2=\"" + Format("%.0f", w) + "\" y1=\"" +
            Format("%.1f", y) + "\" y2=\"" + Format("%.1f", y) +
            "\" stroke=\"#e3e3e3\"/><text x=\"" + Format("%.0f", left - 6) + "\" y=\"" +
            Format("%.1f", y + 4) + "\" text-anchor=\"end\">" + std::to_string(pct) +
            "%</text>";
  }
  for (size_t i = 0; i < report.levels.size(); ++i) {
    const platform::FunnelLevel& l = report.levels[i];
    // Without players the share is 0, so the bars are flat and no invalid number reaches the SVG.
    double share = report.players > 0 ? static_cast<double>(l.players) /
                                            static_cast<double>(report.players)
                                      : 0.0;
    // Bars start at 48 and are 24 wide in their 34 pixel slots. With 10 levels the last one runs
    // from 354 to 378, just inside the width of 380.
    double barH = share * (h - top - bottom), x = left + 8 + 34.0 * static_cast<double>(i);
    // A rect is placed by its top edge, so the bar height is taken off the base line: a share of
    // one half is 84 high and starts at 96. The name hangs below the base line, turned by 60
    // degrees so that neighbouring names do not run into each other.
    html += "<rect x=\"" + Format("%.1f", x) + "\" y=\"" + Format("%.1f", h - bottom - barH) +
            "\" width=\"24\" height=\"" + Format("%.1f", barH) + "\" fill=\"#3b78c4\"><title>" +
            HtmlEscape(l.name) + ": " + Share(l.players, report.players) +
            "</title></rect><text transform=\"translate(" + Format("%.1f", x + 14) + "," +
            Format("%.1f", h - bottom + 8) + ") rotate(60)\">" + HtmlEscape(l.name) + "</text>";
  }
  html += "</svg>\n<table><tr><th>level</th><th>starts</th><th>completions</th>"
          "<th>failures</th><th>players</th><th>reached</th><th>median time</th></tr>\n";
  // The same figures as the bars, in the same level order, with the share worked out by the same
  // function so that table and tooltip agree.
  for (const platform::FunnelLevel& l : report.levels)
    html += "<tr><td class=\"name\">" + HtmlEscape(l.name) + "</td><td>" +
            std::to_string(l.starts) + "</td><td>" + std::to_string(l.completions) + "</td><td>" +
            std::to_string(l.failures) + "</td><td>" + std::to_string(l.players) + "</td><td>" +
            Share(l.players, report.players) + "</td><td>" + Median(l) + "</td></tr>\n";
  return html + "</table>\n</body></html>\n";
}

}  // namespace app

// Sections: text and numbers (escaping, CSV fields, C-locale figures), axes (nice ticks, time
// scale), the chart canvas, the three charts, levels.csv, report.html, writing the folder.
#include "app/BalanceReport.h"

#include "game/GameStatType.h"
#include "platform/io/WholeFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <string_view>
#include <system_error>
#include <utility>

namespace game {
namespace {

namespace fs = std::filesystem;

constexpr auto& STAT_NAMES = platform::EnumNames<GameStatType>;
static_assert(STAT_NAMES.size() == std::tuple_size_v<decltype(BalanceLevel::statLevels)>);

// Chart layout, in SVG pixels. Every chart has the same plot height; the bar chart's margin below
// grows to fit level names stood upright.
constexpr double CHART_WIDTH = 720;
constexpr double PLOT_HEIGHT = 260;
constexpr double MARGIN_LEFT = 64;
constexpr double MARGIN_RIGHT = 24;
constexpr double MARGIN_TOP = 48;
constexpr double MARGIN_BOTTOM = 48;
constexpr double FONT_SIZE = 11;
constexpr double TITLE_SIZE = 15;
constexpr double MARKER_FONT_SIZE = 10;
constexpr double GLYPH_WIDTH = 0.6 * FONT_SIZE;  // a fair average for a sans-serif face
constexpr std::size_t BAR_LABEL_CHARS = 18;      // longer level names are cut under their bar
constexpr int TARGET_TICKS = 5;
// Runs longer than this are charted in minutes.
constexpr double MINUTES_FROM_SECONDS = 180;
constexpr int CSV_SECONDS_DECIMALS = 3;  // a frame at 60 Hz is 0.017 s

constexpr const char* INK = "#222222";
constexpr const char* FAINT_INK = "#777777";
constexpr const char* GRID = "#e3e3e3";
constexpr const char* MARKER = "#9a9fa8";
constexpr const char* GOLD = "#c98a0b";
constexpr const char* BAR = "#3b78c2";
constexpr const char* BAR_UNFINISHED = "#a9c4e6";
// Four colours far apart in hue, and apart from the gold line and the grey markers.
constexpr std::array<const char*, STAT_NAMES.size()> STAT_COLOURS{"#1f6fb4", "#d1495b", "#2e9e44", "#7b4fb0"};

// ---- Text and numbers

double Finite(double value) { return std::isfinite(value) ? value : 0; }

// C-locale fixed-point text; never NaN, never "-0".
std::string Fixed(double value, int decimals) {
    const double finite = Finite(value);
    const std::string text = fmt::format("{:.{}f}", finite, decimals);
    return text.find_first_not_of("-0.") == std::string::npos ? fmt::format("{:.{}f}", 0.0, decimals) : text;
}

// An SVG coordinate or length.
std::string Px(double value) { return Fixed(value, 1); }

// Text for HTML and SVG, both as content and inside quoted attributes.
std::string Escaped(std::string_view text) {
    constexpr std::array<std::pair<char, std::string_view>, 5> ENTITIES{
        {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&#39;"}}};
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto* entity =
            std::find_if(ENTITIES.begin(), ENTITIES.end(), [c](const auto& e) { return e.first == c; });
        if (entity != ENTITIES.end())
            out += entity->second;
        else  // XML has no place for the other control characters, not even escaped
            out += static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r' ? ' ' : c;
    }
    return out;
}

// A CSV field, quoted when it holds a separator, a quote or a line break.
std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// The first MOST characters of TEXT (UTF-8, cut between characters), with an ellipsis if cut.
std::string Shortened(std::string_view text, std::size_t most) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts && characters++ == most) return std::string(text.substr(0, i)) + "\u2026";
    }
    return std::string(text);
}

// About how wide TEXT (UTF-8) is at the charts' font size.
double TextLength(std::string_view text) {
    const auto characters =
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    return static_cast<double>(characters) * GLYPH_WIDTH;
}

// "42.5 s" under a minute, "12 min 04 s" from there on.
std::string Duration(double seconds) {
    const double finite = std::max(0.0, Finite(seconds));
    if (finite < 59.95) return Fixed(finite, 1) + " s";
    const auto whole = static_cast<std::int64_t>(std::llround(finite));
    return fmt::format("{} min {:02} s", whole / 60, whole % 60);
}

// ---- Axes

// A value range cut into ticks of a round step (1, 2 or 5 times a power of ten).
struct Axis {
    double low = 0;
    double high = 1;
    double step = 1;

    std::vector<double> Ticks() const {
        const auto count = static_cast<int>(std::lround((high - low) / step));
        std::vector<double> ticks;
        for (int i = 0; i <= count; ++i) ticks.push_back(low + i * step);
        return ticks;
    }
};

// An axis over LOW..HIGH (widened to whole steps) with about TARGET_TICKS steps; WHOLE keeps the
// step at 1 or more, for figures that only come whole.
Axis NiceAxis(double low, double high, bool whole) {
    low = Finite(low);
    high = Finite(high);
    if (!(high > low)) high = low + 1;
    const double raw = (high - low) / TARGET_TICKS;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / magnitude;
    // The round step nearest the raw one, so that the axis overshoots its data by little.
    double step = (fraction < 1.5 ? 1 : fraction < 3 ? 2 : fraction < 7 ? 5 : 10) * magnitude;
    if (whole) step = std::max(step, 1.0);
    // The slack keeps a high of 0.3 with a step of 0.1 from growing a step through rounding.
    constexpr double SLACK = 1e-9;
    return {std::floor(low / step + SLACK) * step, std::ceil(high / step - SLACK) * step, step};
}

// A tick's text: as many decimals as the step needs, thousands as "k" and millions as "M".
std::string TickLabel(double value, double step) {
    const auto decimals = [](double unitStep) {
        return unitStep >= 1 ? 0 : std::min(6, static_cast<int>(std::ceil(-std::log10(unitStep) - 1e-9)));
    };
    if (value == 0) return "0";
    if (step >= 1e6) return Fixed(value / 1e6, decimals(step / 1e6)) + "M";
    if (step >= 1e3) return Fixed(value / 1e3, decimals(step / 1e3)) + "k";
    return Fixed(value, decimals(step));
}

// How a chart's time axis counts: seconds for a short run, minutes for a long one.
struct TimeScale {
    double secondsPerUnit;
    const char* title;
};

TimeScale TimeScaleFor(double runSeconds) {
    return runSeconds > MINUTES_FROM_SECONDS ? TimeScale{60, "simulated minutes"} : TimeScale{1, "simulated seconds"};
}

// The run's length: to its last sample or to the end of its last level, whichever is later.
double RunSeconds(const BalanceLog& log) {
    double end = 0;
    for (const BalanceSample& sample : log.samples) end = std::max(end, Finite(sample.seconds));
    for (const BalanceLevel& level : log.levels)
        end = std::max(end, Finite(level.startSeconds) + Finite(level.seconds));
    return end;
}

// ---- The chart canvas

// One chart as a plain SVG (presentation attributes only, no CSS, so that simple viewers draw it):
// a white page, a title, a plot area inside margins, and value-to-pixel mapping for its axes. The
// root says stroke="none" outright because ImageMagick's own renderer otherwise outlines text and
// shapes.
// Text turned upright is anchored at its middle: ImageMagick's own renderer turns it the other way
// round, and only about its middle does it then cover the same span.
class SvgChart {
public:
    SvgChart(std::string_view title, double marginBottom = MARGIN_BOTTOM)
        : height_(MARGIN_TOP + PLOT_HEIGHT + marginBottom), title_(title) {}

    double Left() const { return MARGIN_LEFT; }
    double Right() const { return CHART_WIDTH - MARGIN_RIGHT; }
    double Top() const { return MARGIN_TOP; }
    double Bottom() const { return MARGIN_TOP + PLOT_HEIGHT; }
    double Height() const { return height_; }
    double X(double value) const { return Left() + (Finite(value) - x_.low) / (x_.high - x_.low) * (Right() - Left()); }
    double Y(double value) const { return Bottom() - (Finite(value) - y_.low) / (y_.high - y_.low) * PLOT_HEIGHT; }

    // Tick marks and labels below the plot, and the axis title under them.
    void DrawXAxis(const Axis& axis, std::string_view title) {
        x_ = axis;
        for (const double tick : axis.Ticks()) {
            const double x = X(tick);
            Add(R"(<line x1="{0}" y1="{1}" x2="{0}" y2="{2}" stroke="{3}"/>)", Px(x), Px(Bottom()), Px(Bottom() + 4),
                INK);
            Text(x, Bottom() + 17, "middle", TickLabel(tick, axis.step));
        }
        Text((Left() + Right()) / 2, Bottom() + 36, "middle", title);
    }

    // Grid lines across the plot at each tick, labels to the left, the title up the side.
    void DrawYAxis(const Axis& axis, std::string_view title) {
        y_ = axis;
        for (const double tick : axis.Ticks()) {
            const double y = Y(tick);
            Add(R"(<line x1="{0}" y1="{1}" x2="{2}" y2="{1}" stroke="{3}"/>)", Px(Left()), Px(y), Px(Right()), GRID);
            Text(Left() - 6, y + 4, "end", TickLabel(tick, axis.step));
        }
        UprightText(16, (Top() + Bottom()) / 2, title, FONT_SIZE, INK);
    }

    // Coloured swatches with their names, right-aligned in the margin above the plot.
    void DrawLegend(const std::vector<std::pair<const char*, std::string>>& entries) {
        constexpr double SWATCH = 14, GAP = 6, SPACING = 16;
        double x = Right();
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
            x -= TextLength(entry->second);
            Text(x, 28, "start", entry->second);
            x -= GAP + SWATCH;
            Add(R"(<rect x="{0}" y="19" width="{1}" height="10" fill="{2}"/>)", Px(x), Px(SWATCH), entry->first);
            x -= SPACING;
        }
    }

    // A thin dashed line up the plot at time X, and NAME along it when one is given.
    void DrawMarker(double x, std::string_view name) {
        Add(R"(<line x1="{0}" y1="{1}" x2="{0}" y2="{2}" stroke="{3}" stroke-dasharray="4 3"/>)", Px(x), Px(Top()),
            Px(Bottom()), MARKER);
        if (name.empty()) return;
        // Beside the line, from just below the plot's top.
        const double length = TextLength(name) * MARKER_FONT_SIZE / FONT_SIZE;
        UprightText(x + 10, Top() + 4 + length / 2, name, MARKER_FONT_SIZE, FAINT_INK);
    }

    // A line through POINTS (values, not pixels), shifted down by SHIFT pixels.
    void DrawLine(const std::vector<std::pair<double, double>>& points, const char* colour, double shift = 0) {
        if (points.size() == 1) {
            Add(R"(<circle cx="{0}" cy="{1}" r="3" fill="{2}"/>)", Px(X(points[0].first)),
                Px(Y(points[0].second) + shift), colour);
            return;
        }
        std::string coordinates;
        for (const auto& [x, y] : points)
            fmt::format_to(std::back_inserter(coordinates), "{},{} ", Px(X(x)), Px(Y(y) + shift));
        Add(R"(<polyline points="{0}" fill="none" stroke="{1}" stroke-width="2" stroke-linejoin="round"/>)",
            coordinates, colour);
    }

    // A grey remark in the middle of an empty plot.
    void DrawNote(std::string_view note) {
        Text((Left() + Right()) / 2, (Top() + Bottom()) / 2, "middle", note, FAINT_INK);
    }

    void Text(double x, double y, std::string_view anchor, std::string_view text, const char* colour = INK) {
        Add(R"(<text x="{0}" y="{1}" text-anchor="{2}" fill="{3}">{4}</text>)", Px(x), Px(y), anchor, colour,
            Escaped(text));
    }

    // TEXT read upwards, its middle at X, Y (X on the baseline).
    void UprightText(double x, double y, std::string_view text, double fontSize, const char* colour = INK) {
        Add(R"svg(<text transform="translate({0},{1}) rotate(-90)" )svg"
            R"(text-anchor="middle" font-size="{2}" fill="{3}">{4}</text>)",
            Px(x), Px(y), Px(fontSize), colour, Escaped(text));
    }

    template <typename... Args>
    void Add(fmt::format_string<Args...> format, Args&&... args) {
        fmt::format_to(std::back_inserter(body_), format, std::forward<Args>(args)...);
        body_ += '\n';
    }

    // The whole SVG, with the axes' lines drawn over the plot.
    std::string Finish() const {
        return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" viewBox="0 0 {0} {1}" )"
                           R"(font-family="DejaVu Sans, Helvetica, Arial, sans-serif" font-size="{2}" stroke="none" )"
                           R"(role="img" aria-label="{3}">)"
                           "\n"
                           R"(<rect width="{0}" height="{1}" fill="#ffffff"/>)"
                           "\n"
                           R"(<text x="{4}" y="28" font-size="{5}" font-weight="bold" fill="{6}">{3}</text>)"
                           "\n{7}"
                           R"(<polyline points="{4},{8} {4},{9} {10},{9}" fill="none" stroke="{6}"/>)"
                           "\n</svg>\n",
                           Px(CHART_WIDTH), Px(height_), Px(FONT_SIZE), Escaped(title_), Px(Left()), Px(TITLE_SIZE),
                           INK, body_, Px(Top()), Px(Bottom()), Px(Right()));
    }

private:
    double height_;
    std::string title_;
    Axis x_;
    Axis y_;
    std::string body_;
};

// ---- The charts

// Each level's start as a marker, named when LABELLED.
void DrawLevelStarts(SvgChart& chart, const BalanceLog& log, const TimeScale& scale, bool labelled) {
    for (const BalanceLevel& level : log.levels)
        chart.DrawMarker(chart.X(Finite(level.startSeconds) / scale.secondsPerUnit), labelled ? level.name : "");
}

std::string GoldChart(const BalanceLog& log, double runSeconds) {
    const TimeScale scale = TimeScaleFor(runSeconds);
    std::int64_t lowest = 0, highest = 0;
    for (const BalanceSample& sample : log.samples) {
        lowest = std::min(lowest, sample.gold);
        highest = std::max(highest, sample.gold);
    }
    SvgChart chart("Gold over time");
    chart.DrawYAxis(NiceAxis(static_cast<double>(lowest), static_cast<double>(highest), true), "gold");
    chart.DrawXAxis(NiceAxis(0, runSeconds / scale.secondsPerUnit, false), scale.title);
    DrawLevelStarts(chart, log, scale, true);
    if (log.samples.empty()) chart.DrawNote("no samples");
    std::vector<std::pair<double, double>> points;
    for (const BalanceSample& sample : log.samples)
        points.emplace_back(Finite(sample.seconds) / scale.secondsPerUnit, static_cast<double>(sample.gold));
    if (!points.empty()) chart.DrawLine(points, GOLD);
    return chart.Finish();
}

std::string SecondsPerLevelChart(const BalanceLog& log) {
    const std::size_t count = log.levels.size();
    std::vector<std::string> labels;
    double longestLabel = 0, longestLevel = 0;
    bool anyUnfinished = false;
    for (const BalanceLevel& level : log.levels) {
        labels.push_back(Shortened(level.name, BAR_LABEL_CHARS));
        longestLabel = std::max(longestLabel, TextLength(labels.back()));
        longestLevel = std::max(longestLevel, Finite(level.seconds));
        anyUnfinished = anyUnfinished || !level.finished;
    }
    const double slot =
        (CHART_WIDTH - MARGIN_LEFT - MARGIN_RIGHT) / static_cast<double>(std::max<std::size_t>(count, 1));
    // Names wider than their bar's slot stand upright, so that neighbours never overlap.
    const bool upright = longestLabel > slot - 4;
    SvgChart chart("Seconds per level", upright ? 44 + longestLabel : MARGIN_BOTTOM);
    const Axis y = NiceAxis(0, longestLevel, false);
    chart.DrawYAxis(y, "simulated seconds");
    chart.Text((chart.Left() + chart.Right()) / 2, chart.Height() - 10, "middle", "level, in the order played");
    if (anyUnfinished) chart.DrawLegend({{BAR, "finished"}, {BAR_UNFINISHED, "unfinished"}});
    if (count == 0) chart.DrawNote("no levels");
    const double barWidth = std::min(slot * 0.7, 64.0);
    for (std::size_t i = 0; i < count; ++i) {
        const BalanceLevel& level = log.levels[i];
        const double centre = chart.Left() + slot * (static_cast<double>(i) + 0.5);
        const double top = chart.Y(level.seconds);
        // The bar's title is the browser's tooltip: the whole name, however long.
        chart.Add(R"(<rect x="{0}" y="{1}" width="{2}" height="{3}" fill="{4}"><title>{5}: {6} s</title></rect>)",
                  Px(centre - barWidth / 2), Px(top), Px(barWidth), Px(std::max(0.0, chart.Bottom() - top)),
                  level.finished ? BAR : BAR_UNFINISHED, Escaped(level.name), Fixed(level.seconds, 1));
        // A figure over the bar where there is room for one.
        const std::string figure = Fixed(level.seconds, Finite(level.seconds) < 10 ? 1 : 0);
        if (static_cast<double>(figure.size()) * GLYPH_WIDTH < slot) chart.Text(centre, top - 4, "middle", figure);
        if (upright) {
            chart.UprightText(centre + 4, chart.Bottom() + 8 + TextLength(labels[i]) / 2, labels[i], FONT_SIZE);
        } else {
            chart.Text(centre, chart.Bottom() + 17, "middle", labels[i]);
        }
    }
    return chart.Finish();
}

std::string StatsChart(const BalanceLog& log, double runSeconds) {
    const TimeScale scale = TimeScaleFor(runSeconds);
    std::int32_t highest = 0;
    for (const BalanceSample& sample : log.samples)
        for (const std::int32_t level : sample.statLevels) highest = std::max(highest, level);
    SvgChart chart("Stat levels over time");
    chart.DrawYAxis(NiceAxis(0, highest, true), "stat level");
    chart.DrawXAxis(NiceAxis(0, runSeconds / scale.secondsPerUnit, false), scale.title);
    DrawLevelStarts(chart, log, scale, false);
    std::vector<std::pair<const char*, std::string>> legend;
    for (std::size_t stat = 0; stat < STAT_NAMES.size(); ++stat)
        legend.emplace_back(STAT_COLOURS[stat], STAT_NAMES[stat]);
    chart.DrawLegend(legend);
    if (log.samples.empty()) {
        chart.DrawNote("no samples");
        return chart.Finish();
    }
    const double end = runSeconds / scale.secondsPerUnit;
    for (std::size_t stat = 0; stat < STAT_NAMES.size(); ++stat) {
        // A step line: a level holds until the sample that shows the next one.
        std::vector<std::pair<double, double>> points;
        for (const BalanceSample& sample : log.samples) {
            const double t = Finite(sample.seconds) / scale.secondsPerUnit;
            const auto level = static_cast<double>(sample.statLevels[stat]);
            if (!points.empty() && points.back().second != level) points.emplace_back(t, points.back().second);
            if (points.empty() || points.back().second != level) points.emplace_back(t, level);
        }
        if (end > points.back().first) points.emplace_back(end, points.back().second);
        // Stats at the same level would hide each other: each line sits a little apart.
        const double shift = (static_cast<double>(stat) - 1.5) * 2;
        chart.DrawLine(points, STAT_COLOURS[stat], shift);
    }
    return chart.Finish();
}

// ---- levels.csv

std::string LevelsCsv(const BalanceLog& log) {
    std::string csv = "level,name,seconds,grabs,sales,goldEarned,goldSpent,upgradesBought";
    for (const char* stat : STAT_NAMES) fmt::format_to(std::back_inserter(csv), ",{}", stat);
    csv += ",finished\n";
    for (const BalanceLevel& level : log.levels) {
        fmt::format_to(std::back_inserter(csv), "{},{},{},{},{},{},{},{}", level.levelIndexRaw, CsvField(level.name),
                       Fixed(level.seconds, CSV_SECONDS_DECIMALS), level.grabs, level.sales, level.goldEarned,
                       level.goldSpent, level.upgradesBought);
        for (const std::int32_t stat : level.statLevels) fmt::format_to(std::back_inserter(csv), ",{}", stat);
        csv += level.finished ? ",true\n" : ",false\n";
    }
    return csv;
}

// ---- report.html

constexpr std::string_view HTML_HEAD = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Herdlift balance report</title>
<style>
body { font-family: "DejaVu Sans", Helvetica, Arial, sans-serif; color: #222; }
body { max-width: 980px; margin: 2em auto; padding: 0 1em; }
h1 { font-size: 1.6em; margin-bottom: 0.2em; }
h2 { font-size: 1.2em; margin-top: 1.6em; }
figure { margin: 1em 0; break-inside: avoid; page-break-inside: avoid; }
svg { max-width: 100%; height: auto; }
table { border-collapse: collapse; font-size: 0.85em; }
th, td { padding: 0.25em 0.4em; border-bottom: 1px solid #ddd; text-align: left; }
td.n, th.n { text-align: right; font-variant-numeric: tabular-nums; }
tr { break-inside: avoid; page-break-inside: avoid; }
.wide { overflow-x: auto; }
@media print { body { margin: 0; max-width: none; } table { font-size: 0.75em; } .wide { overflow: visible; } }
</style>
</head>
<body>
<h1>Herdlift balance report</h1>
)";

std::string SummaryTable(const BalanceLog& log, double runSeconds) {
    std::int64_t earned = 0, spent = 0;
    std::int32_t grabs = 0, sales = 0, upgrades = 0;
    std::size_t finished = 0;
    for (const BalanceLevel& level : log.levels) {
        earned += level.goldEarned;
        spent += level.goldSpent;
        grabs += level.grabs;
        sales += level.sales;
        upgrades += level.upgradesBought;
        finished += level.finished ? 1 : 0;
    }
    std::string html = "<table>\n";
    const auto row = [&html](std::string_view what, const std::string& figure) {
        fmt::format_to(std::back_inserter(html), "<tr><th>{}</th><td class=\"n\">{}</td></tr>\n", what, figure);
    };
    row("Levels played", fmt::format("{} ({} finished)", log.levels.size(), finished));
    row("Simulated time", Duration(runSeconds));
    row("Gold earned", fmt::format("{}", earned));
    row("Gold spent", fmt::format("{}", spent));
    if (!log.samples.empty()) row("Gold at the end", fmt::format("{}", log.samples.back().gold));
    row("Upgrades bought", fmt::format("{}", upgrades));
    row("Objects grabbed", fmt::format("{}", grabs));
    row("Sales", fmt::format("{}", sales));
    html += "</table>\n";
    return html;
}

// A stat's name that may break between its words ("Beam", "Radius"), so that the table fits a page.
std::string BreakableName(std::string_view name) {
    std::string html;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (i > 0 && std::isupper(static_cast<unsigned char>(name[i]))) html += "<wbr>";
        html += name[i];
    }
    return html;
}

std::string LevelsTable(const BalanceLog& log) {
    std::string html =
        "<div class=\"wide\"><table>\n<tr><th class=\"n\">level</th><th>name</th><th class=\"n\">seconds</th>"
        "<th class=\"n\">grabs</th><th class=\"n\">sales</th><th class=\"n\">gold earned</th>"
        "<th class=\"n\">gold spent</th><th class=\"n\">upgrades</th>";
    for (const char* stat : STAT_NAMES)
        fmt::format_to(std::back_inserter(html), "<th class=\"n\">{}</th>", BreakableName(stat));
    html += "<th>finished</th></tr>\n";
    for (const BalanceLevel& level : log.levels) {
        fmt::format_to(std::back_inserter(html),
                       "<tr><td class=\"n\">{}</td><td>{}</td><td class=\"n\">{}</td><td class=\"n\">{}</td>"
                       "<td class=\"n\">{}</td><td class=\"n\">{}</td><td class=\"n\">{}</td><td class=\"n\">{}</td>",
                       level.levelIndexRaw, Escaped(level.name), Fixed(level.seconds, 1), level.grabs, level.sales,
                       level.goldEarned, level.goldSpent, level.upgradesBought);
        for (const std::int32_t stat : level.statLevels)
            fmt::format_to(std::back_inserter(html), "<td class=\"n\">{}</td>", stat);
        html += level.finished ? "<td>yes</td></tr>\n" : "<td>no</td></tr>\n";
    }
    html += "</table></div>\n";
    return html;
}

// A chart's file name and its SVG.
using Chart = std::pair<const char*, std::string>;

std::string ReportHtml(const BalanceLog& log, double runSeconds, const std::vector<Chart>& charts) {
    std::string html(HTML_HEAD);
    html += "<h2>Summary</h2>\n" + SummaryTable(log, runSeconds) + "<h2>Charts</h2>\n";
    for (const Chart& chart : charts) html += "<figure>\n" + chart.second + "</figure>\n";
    html += "<h2>Levels</h2>\n" + LevelsTable(log) + "</body>\n</html>\n";
    return html;
}

}  // namespace

std::optional<std::string> WriteBalanceReport(const fs::path& folder, const BalanceLog& log) {
    const double runSeconds = RunSeconds(log);
    const std::vector<Chart> charts{
        {"gold.svg", GoldChart(log, runSeconds)},
        {"seconds-per-level.svg", SecondsPerLevelChart(log)},
        {"stats.svg", StatsChart(log, runSeconds)},
    };
    std::vector<platform::FolderFile> files;
    for (const auto& [file, svg] : charts) files.push_back({file, svg});
    files.push_back({"levels.csv", LevelsCsv(log)});
    files.push_back({"report.html", ReportHtml(log, runSeconds, charts)});
    return platform::WriteWholeFolder(folder, files);
}

}  // namespace game

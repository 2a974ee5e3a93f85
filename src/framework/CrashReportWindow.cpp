/*
 * Shows a saved crash report in a small window of its own. ShowCrashReportWindow reads the report
 * file and runs a ReportApp. The app lays out a backdrop, an apology naming the file, a scrolling
 * ReportBox and an Exit button. The report goes to the clipboard when the window opens and again
 * on Ctrl+C. Exit, Enter or Escape close the window, and the function then returns the crash
 * reporter's exit code whatever happened.
 */
#include "framework/CrashReportWindow.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fonts/SysFont.h"
#include "framework/ButtonWidget.h"
#include "framework/CrashReporter.h"
#include "framework/Distribution.h"
#include "framework/KalderApp.h"
#include "framework/WidgetManager.h"
#include "graphics/Graphics.h"
#include "platform/Files.h"

namespace Kalder {

namespace {

// The report's file as a player would look for it: absolute, with the home folder written "~" so
// that the path (which the text cannot break) fits the width of the box.
std::string ShownPath(const std::string& file) {
    // If absolute fails, ec is set and the path is shown as given.
    std::error_code ec;
    std::string path = std::filesystem::absolute(file, ec).string();
    if (ec) path = file;
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    // Requires a "/" right after the home folder. With a home of "/home/u", "/home/u/crash.txt"
    // becomes "~/crash.txt" while "/home/user2/x" stays whole.
    if (home.size() > 1 && home[0] == '/' && path.rfind(home + "/", 0) == 0) path = "~" + path.substr(home.size());
    return path;
}

const Color kFace(240, 240, 240);
const Color kBox(255, 255, 255);
const Color kFrame(122, 122, 122);
const Color kInk(0, 0, 0);
const Color kTrack(225, 225, 225);
const Color kThumb(170, 170, 170);

// Virtual-key numbers of the keys the report box scrolls with.
enum Keys { kEnter = 13, kEscape = 27, kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36, kUp = 38, kDown = 40 };

// The window's face colour behind everything.
class Backdrop : public Widget {
public:
    void Draw(Graphics& g) override {
        g.SetColor(kFace);
        g.FillRect(0, 0, width, height);
    }
};

// The fixed message above the report.
class MessageBox : public Widget {
public:
    // The message ignores the mouse; its bold 9-point face belongs to the widget and lives as long
    // as it.
    explicit MessageBox(const std::string& text) : font_("Arial", 9, 0, true), text_(text) { acceptsMouse = false; }
    void Draw(Graphics& g) override {
        g.SetColor(kBox);
        g.FillRect(0, 0, width, height);
        g.SetFont(&font_);
        g.SetColor(kInk);
        DrawWrappedText(g, Rect(4, 3, width - 8, height - 6), text_, -1, -1);
    }

private:
    SysFont font_;
    std::string text_;
};

// The report, read-only, in a monospaced face; long lines wrap and a vertical scroll bar (also
// the arrow, page, Home and End keys) moves through it.
class ReportBox : public Widget {
public:
    static constexpr int kBar = 16;

    explicit ReportBox(const std::string& text) : font_("Courier New", 8), text_(text) {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            // Lines ending "\r\n" lose the "\r", since getline only splits at "\n".
            if (!line.empty() && line.back() == '\r') line.pop_back();
            raw_.push_back(line);
        }
    }

    void Resize(int nx, int ny, int w, int h) override {
        Widget::Resize(nx, ny, w, h);
        // Lines wrap by the width of "M"; a face that measures 0 still gives an advance of 1, so
        // the division below holds.
        int advance = std::max(1, font_.StringWidth("M"));
        // Width 384 leaves 360 pixels after the bar and margins. With a 7-pixel advance that is 51
        // columns, so a 120-character line becomes rows of 51, 51 and 18.
        int columns = std::max(1, (w - kBar - 8) / advance);
        lines_.clear();
        for (const std::string& line : raw_) {
            // An empty line yields one empty row; the loop below adds none for it.
            if (line.empty()) lines_.push_back(line);
            for (size_t p = 0; p < line.size(); p += size_t(columns)) lines_.push_back(line.substr(p, size_t(columns)));
        }
        // Rewrapping changes the row count, so the view returns to the top and the bounds are
        // recomputed.
        Scroll(0);
    }
    using Widget::Resize;

    bool WantsFocus() override { return true; }

    void KeyDown(int key) override {
        switch (key) {
        case kUp: Scroll(top_ - 1); break;
        case kDown: Scroll(top_ + 1); break;
        case kPageUp: Scroll(top_ - Visible()); break;
        case kPageDown: Scroll(top_ + Visible()); break;
        case kHome: Scroll(0); break;
        // Scroll clamps its argument, so a top past the end lands on the last full page.
        case kEnd: Scroll(int(lines_.size())); break;
        // Enter presses the default button, Exit; Escape closes the window as well.
        case kEnter:
        case kEscape:
            if (WidgetHost* host = Host()) host->RequestClose();
            break;
        default: break;
        }
    }

    // Ctrl+C copies the report again.
    void KeyChar(char c) override {
        WidgetHost* host = Host();
        if (c == 3 && host) host->CopyToClipboard(text_);
    }

    void MouseDown(int mx, int my, int) override {
        // Clicks left of the bar are ignored. On the track above or below the thumb they page; on
        // the thumb they start a drag.
        if (mx < width - kBar) return;
        Rect thumb = Thumb();
        if (my < thumb.y) Scroll(top_ - Visible());
        else if (my >= thumb.y + thumb.height) Scroll(top_ + Visible());
        else dragOffset_ = my - thumb.y;
    }
    void MouseUp(int, int) override { dragOffset_ = -1; }
    void MouseDrag(int, int my) override {
        if (dragOffset_ < 0) return;
        // Maps the thumb's position back to a line, the reverse of Thumb's offset over the
        // distance the thumb can travel.
        int track = height - 2 - Thumb().height;
        int range = MaxTop();
        if (track > 0) Scroll((my - dragOffset_ - 1) * range / track);
    }

    void Draw(Graphics& g) override {
        g.SetColor(kFrame);
        g.DrawRect(0, 0, width - 1, height - 1);
        g.SetColor(kBox);
        g.FillRect(1, 1, width - kBar - 1, height - 2);
        g.SetFont(&font_);
        g.SetColor(kInk);
        // A spacing of 0 is raised to 1 so each row gets its own position.
        int spacing = std::max(1, font_.GetLineSpacing());
        int visible = Visible();
        for (int i = 0; i < visible && top_ + i < int(lines_.size()); ++i)
            g.DrawString(lines_[size_t(top_ + i)], 4, 3 + font_.GetAscent() + i * spacing);
        g.SetColor(kTrack);
        g.FillRect(width - kBar, 1, kBar - 1, height - 2);
        g.SetColor(kThumb);
        g.FillRect(Thumb());
    }

private:
    int Visible() {
        int spacing = std::max(1, font_.GetLineSpacing());
        // Always at least one row, so paging moves by at least one line.
        return std::max(1, (height - 6) / spacing);
    }
    int MaxTop() { return std::max(0, int(lines_.size()) - Visible()); }
    void Scroll(int top) {
        top = std::clamp(top, 0, MaxTop());
        if (top != top_) MarkDirty();
        top_ = top;
    }
    Rect Thumb() {
        int track = height - 2;
        int total = std::max(1, int(lines_.size()));
        // Height 150 gives a track of 148. With 10 of 100 lines visible, the thumb is 14 pixels
        // tall, and never less than 12. At top 45 of a range of 90 it sits (148 - 14) * 45 / 90 =
        // 67 pixels down.
        int size = std::clamp(track * Visible() / total, 12, track);
        int range = MaxTop();
        int offset = range > 0 ? (track - size) * top_ / range : 0;
        return Rect(width - kBar + 1, 1 + offset, kBar - 3, size);
    }

    SysFont font_;
    std::string text_;
    std::vector<std::string> raw_;
    std::vector<std::string> lines_;
    int top_ = 0;
    int dragOffset_ = -1;
};

class ReportApp : public KalderApp {
public:
    ReportApp(const std::string& report, const std::string& reportFile)
        : report_(report), message_(CrashReportApology(reportFile)), box_(report) {
        SetScreenSize(400, 300);
        SetProduct("Orrin's Dor Deluxe", "Fatal Error!", "");
    }
    ~ReportApp() override {
        // The widgets are members of the app, so they are taken off the manager before they are
        // destroyed; exit_ is still null if Init returned early.
        if (WidgetManager* widgets = GetWidgetManager())
            for (Widget* w : std::initializer_list<Widget*>{exit_.get(), &box_, &message_, &backdrop_})
                if (w) widgets->RemoveWidget(w);
    }

    void Init() override {
        KalderApp::Init();
        // When the app is already closing, no widgets are added.
        if (Closing()) return;
        backdrop_.Resize(0, 0, Width(), Height());
        // Room for seven lines of apology: it names the report's file, whose path can be long.
        message_.Resize(8, 8, 384, 100);
        // In the 400 by 300 window the message spans 8 to 108, the report 110 to 260 and Exit 268
        // to 292.
        box_.Resize(8, 110, 384, 150);
        // Id 1 is the id ButtonDepress closes on; the app itself is the listener.
        exit_ = std::make_unique<ButtonWidget>(1, this);
        exit_->label = "Exit";
        exit_->Resize(8, 268, 384, 24);
        for (Widget* w : std::initializer_list<Widget*>{&backdrop_, &message_, &box_, exit_.get()})
            GetWidgetManager()->AddWidget(w);
        // Focus goes to the report so the scrolling keys, Enter, Escape and Ctrl+C reach it.
        GetWidgetManager()->SetFocus(&box_);
        // Copied at once, as the apology text promises.
        CopyToClipboard(report_);
    }

    void ButtonDepress(int id) override {
        if (id == 1) Shutdown();
    }

private:
    std::string report_;
    Backdrop backdrop_;
    MessageBox message_;
    ReportBox box_;
    std::unique_ptr<ButtonWidget> exit_;
};

} // namespace

// The apology names the file through ShownPath and adds the distribution's request about that
// file.
std::string CrashReportApology(const std::string& reportFile) {
    return "An unexpected error has occurred. The report below is saved in " + ShownPath(reportFile) +
           " and copied to the clipboard. " + Distribution::ReportRequest("that file") + " Thank you!";
}

int ShowCrashReportWindow(const AppOptions& options) {
    std::string report;
    {
        // A report is a few kB; the window shows no more than this of anything else.
        constexpr size_t kMaxReportBytes = 1 << 20;
        // Reading is capped at 1 MiB; a failed read shows a sentence naming the file instead of
        // the report.
        const platform::FileRead file = platform::ReadFile(options.crashReport, kMaxReportBytes);
        report = file.Ok() ? file.Text() : "The crash report could not be read from " + options.crashReport + ".";
    }
    AppOptions windowOptions = options;
    // Always a window, whatever screen mode was stored or asked for.
    windowOptions.windowed = true;
    ReportApp app(report, options.crashReport);
    app.SetOptions(windowOptions);
    app.Init();
    app.Start();
    app.Shutdown();
    // The exit code is the same whether or not the report could be read.
    return CrashReporter::kExitCode;
}

} // namespace Kalder

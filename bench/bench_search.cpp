// The keyword search on the whole King James text: the handler from the
// "enteredSEARCH" event to the filled result area, beside what bounds it from
// below and beside grep over the same 66 book files, all in one run so that
// the ratios between them hold on whatever machine it runs:
// - the matcher alone on the texts already in memory, against the plain way:
//   a lower-cased copy searched with memmem (the matcher's own search, which
//   tests sixteen places at a time, goes under it);
// - the appends of the scratch file, against plain open, write and close
//   calls, one triple a hit;
// - the marks' places of the hits;
// - long keys over long lines (made up, not the text), matched and marked;
// - the search in a folder crowded with other files, its books named in
//   upper case.
//
// The text folder is $VERSALOOM_TEXT, or the King James text the launcher imported; it is
// copied into a temporary folder first, so the runs write their scratch file
// there and the folder itself is left alone.

#include "app/home.h"
#include "app/loop.h"
#include "app/state.h"
#include "keyword_search/core/found_marks.h"
#include "keyword_search/core/matcher.h"
#include "platform/core/textfile.h"
#include "scripture/core/bible_file_names.h"
#include "scripture/core/results_file.h"
#include "scripture/core/text_folder_files.h"
#include "support/app_harness.h"
#include "windows/main_window.h"

#include "real_text.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

platform::Window *g_window = nullptr;
QStringList g_book_paths; // the copied book files, for grep

const QStringList keys = {QStringLiteral("love"), QStringLiteral("the"), QStringLiteral("LORD"),
                          QStringLiteral("3:16"), QStringLiteral("a"),   QStringLiteral(" ")};

// Repetitions per key: the long searches take most of a second each.
int repetitions(const QString &key)
{
    return key.size() == 1 ? 7 : 21;
}


// The search handler as the loop runs it, one loop turn per iteration. The
// loop empties the scratch file before it waits; that is not the search's
// time, so it is left out.
void search_handler(benchmark::State &state, const QString &key)
{
    const platform::Event event{g_window, main_window::keys::search, {{main_window::keys::search_box, key}}};
    for (auto _ : state) {
        state.PauseTiming();
        scripture::results_file::empty();
        state.ResumeTiming();
        app::dispatch(event);
    }
    state.counters["hits"] = double(app::state().latest.hits.size());
}

// The search for "love" in a folder that also holds 300,000 other files, its
// book files named in upper case, so that none is found by its exact name:
// the folder is listed to find them. Made on the first run, in a folder of
// its own beside the copied text.
void search_crowded_folder(benchmark::State &state)
{
    static harness::Folder crowded;
    static bool made = false;
    if (!made) {
        made = true;
        for (int i = 0; i < g_book_paths.size(); ++i)
            QFile::copy(g_book_paths[i], crowded.file_path(BibleFileNames::files()[i].toUpper()));
        for (int i = 0; i < 300000; ++i) {
            const QByteArray name = QFile::encodeName(crowded.file_path(QStringLiteral("note-%1.txt").arg(i)));
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd >= 0)
                ::close(fd);
        }
    }
    const QString back = QDir::currentPath();
    QDir::setCurrent(crowded.path());
    const platform::Event event{g_window, main_window::keys::search, {{main_window::keys::search_box, QStringLiteral("love")}}};
    for (auto _ : state) {
        state.PauseTiming();
        scripture::results_file::empty();
        state.ResumeTiming();
        app::dispatch(event);
    }
    state.counters["hits"] = double(app::state().latest.hits.size());
    scripture::results_file::empty();
    QDir::setCurrent(back);
}

// The floor the search cannot go under for "a": one open, append and close of
// the scratch file for each of about 31,000 hits of a verse's length, through
// the same text-file layer, through a bare QFile, and as plain system calls.
const QString typical_hit = QStringLiteral(
    "Genesis\n1:3 And God said, Let there be light: and there was light, and it was good in his sight.\n");
constexpr int floor_hits = 31000;

// The search's own appends: the file checked once, then per hit an open, a
// check of what was opened, one write and a close.
void append_floor(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        scripture::results_file::empty();
        const std::optional<platform::textfile::appender> scratch =
            platform::textfile::appender_for(scripture::results_file::name);
        state.ResumeTiming();
        if (!scratch) {
            state.SkipWithError("the scratch file cannot be appended to");
            break;
        }
        for (int i = 0; i < floor_hits; ++i)
            platform::textfile::append(*scratch, typical_hit);
    }
    state.counters["appends"] = floor_hits;
}

void append_floor_bare(benchmark::State &state)
{
    const QByteArray bytes = typical_hit.toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        scripture::results_file::empty();
        state.ResumeTiming();
        for (int i = 0; i < floor_hits; ++i) {
            QFile file(scripture::results_file::name);
            if (file.open(QIODevice::WriteOnly | QIODevice::Append))
                file.write(bytes);
        }
    }
    state.counters["appends"] = floor_hits;
}

// The system calls alone, written as C would write them: nothing can append
// 31,000 hits, each opened and closed on its own, in less time.
// `checked`: each opened file is also asked with fstat whether it is still a
// regular file with one name, the check the search makes before it writes.
void append_floor_posix(benchmark::State &state, bool checked)
{
    const QByteArray utf8 = typical_hit.toUtf8();
    const char *bytes = utf8.constData();
    const size_t size = size_t(utf8.size());
    const char *name = "open_write_close_floor.txt"; // in the working directory, the temporary folder
    for (auto _ : state) {
        state.PauseTiming();
        unlink(name);
        state.ResumeTiming();
        for (int i = 0; i < floor_hits; ++i) {
            const int fd = open(name, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
            if (fd < 0) {
                state.SkipWithError("open failed");
                break;
            }
            struct stat st;
            if (checked && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1))
                state.SkipWithError("not a file of our own");
            if (write(fd, bytes, size) != ssize_t(size))
                state.SkipWithError("write failed");
            close(fd);
        }
    }
    unlink(name);
    state.counters["appends"] = floor_hits;
}

// grep -i -F -c over the same 66 files, process start included.
void grep(benchmark::State &state, const QString &key)
{
    const QStringList arguments =
        QStringList{QStringLiteral("-i"), QStringLiteral("-F"), QStringLiteral("-c"), key} + g_book_paths;
    qint64 hits = 0;
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral("grep"), arguments);
        process.waitForFinished(-1);
        state.PauseTiming();
        hits = 0;
        for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
            const qsizetype colon = line.lastIndexOf(':');
            if (colon >= 0)
                hits += line.mid(colon + 1).toLongLong();
        }
        state.ResumeTiming();
    }
    state.counters["hits"] = double(hits);
}

// The matching alone, on lines already in memory: the fast form and the rule
// it must agree with.
QList<QStringList> g_books;
QList<QString> g_texts; // the same books as whole texts, as the search reads them

// The matcher as the search calls it, on each whole book: one matcher for
// the search, its buffers kept from book to book.
void matching_whole_texts(benchmark::State &state, const QString &key)
{
    qsizetype hits = 0;
    for (auto _ : state) {
        hits = 0;
        keyword_search::Matcher matcher(key);
        for (const QString &text : g_texts)
            hits += matcher.lines(text).size();
    }
    state.counters["hits"] = double(hits);
}

// A case-blind substring search the plain way: lower every unit of the book
// into a byte (ASCII letters by the ASCII rule, every other unit a byte no
// ASCII key holds), then find the key with memmem, one hit a line. It
// ignores what the lower-case mapping does outside ASCII, so it counts
// slightly different hits from the rule; it is a yardstick, not a matcher.
size_t lowered_memmem_hits(const char *lowered, size_t size, const std::string &needle)
{
    size_t hits = 0;
    for (size_t from = 0; from < size;) {
        const void *hit = memmem(lowered + from, size - from, needle.data(), needle.size());
        if (!hit)
            break;
        const size_t at = size_t(static_cast<const char *>(hit) - lowered);
        const void *newline = std::memchr(lowered + at, '\n', size - at);
        const size_t end = newline ? size_t(static_cast<const char *>(newline) - lowered) + 1 : size;
        if (at + needle.size() <= end)
            ++hits;
        from = at + needle.size() <= end ? end : at + 1;
    }
    return hits;
}

void lower_to_bytes(const char16_t *__restrict units, char *__restrict to, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        const char16_t c = units[i];
        const char16_t upper = char16_t(c - u'A') < char16_t(26) ? char16_t(32) : char16_t(0);
        to[i] = c < 0x80 ? char(c + upper) : char(0x80);
    }
}

std::string lowered_needle(const QString &key)
{
    return key.toLower().toStdString();
}

// The yardstick with the lowering in it, as a search must do it afresh each time.
void memmem_floor(benchmark::State &state, const QString &key)
{
    const std::string needle = lowered_needle(key);
    std::string lowered;
    size_t hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const QString &text : g_texts) {
            lowered.resize(size_t(text.size()));
            lower_to_bytes(reinterpret_cast<const char16_t *>(text.utf16()), lowered.data(), size_t(text.size()));
            hits += lowered_memmem_hits(lowered.data(), lowered.size(), needle);
        }
    }
    state.counters["hits"] = double(hits);
}

// memmem alone, over copies lowered before the clock starts.
void memmem_floor_prelowered(benchmark::State &state, const QString &key)
{
    const std::string needle = lowered_needle(key);
    std::vector<std::string> lowered;
    for (const QString &text : g_texts) {
        lowered.emplace_back(size_t(text.size()), '\0');
        lower_to_bytes(reinterpret_cast<const char16_t *>(text.utf16()), lowered.back().data(), size_t(text.size()));
    }
    size_t hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const std::string &book : lowered)
            hits += lowered_memmem_hits(book.data(), book.size(), needle);
    }
    state.counters["hits"] = double(hits);
}

void matching_fast(benchmark::State &state, const QString &key)
{
    qsizetype hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const QStringList &lines : g_books)
            hits += keyword_search::matching_lines(lines, key).size();
    }
    state.counters["hits"] = double(hits);
}

void matching_rule(benchmark::State &state, const QString &key)
{
    qsizetype hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const QStringList &lines : g_books) {
            for (const QString &line : lines)
                hits += keyword_search::line_matches(line, key);
        }
    }
    state.counters["hits"] = double(hits);
}

// What marking adds to a search: the marks of its hits in the shown text,
// worked out from the hit list (the area lays them out later, per block).
void marks_of_hits(benchmark::State &state, const QString &key)
{
    const platform::Event event{g_window, main_window::keys::search, {{main_window::keys::search_box, key}}};
    scripture::results_file::empty();
    app::dispatch(event);
    const QList<keyword_search::FoundLine> hits = app::state().latest.hits;
    qsizetype marks = 0;
    for (auto _ : state)
        marks = keyword_search::hit_marks(hits, key).size();
    state.counters["marks"] = double(marks);
}

// Long keys over long lines, which a quadratic matcher or marker takes
// minutes over: each case is one verse line of a book, "1:1 " and a letter
// many times over, and a key of a letter many times over, with a letter
// before or after it for a near miss (one before it is what a comparison from
// the key's end finds last). Searched, and marked as the search marks a hit.
struct LongCase {
    const char *name;
    int line_length;
    char16_t line_letter;
    const char16_t *key_start;
    int key_length;
    char16_t key_letter;
    const char16_t *key_end;
};

const LongCase long_cases[] = {
    {"same_letter_1M_key_100k", 1'000'000, u'a', u"", 100'000, u'A', u""},
    {"near_miss_1M_key_100k", 1'000'000, u'a', u"", 99'999, u'a', u"b"},
    {"outside_ascii_1M_key_100k", 1'000'000, u'\u00C9', u"", 100'000, u'\u00E9', u""},
    {"outside_ascii_miss_at_start_1M_key_100k", 1'000'000, u'\u00C9', u"x", 99'999, u'\u00E9', u""},
    {"same_letter_60M_key_100k", 60'000'000, u'a', u"", 100'000, u'a', u""},
    {"line_breaks_1M_key_100k", 1'000'000, u'\n', u"", 100'000, u'\n', u""},
};

QString long_text(const LongCase &c)
{
    return QStringLiteral("1:1 ") + QString(c.line_length, QChar(c.line_letter)) + u'\n';
}

QString long_key(const LongCase &c)
{
    return QString::fromUtf16(c.key_start) + QString(c.key_length, QChar(c.key_letter)) + QString::fromUtf16(c.key_end);
}

void long_key_matching(benchmark::State &state, const LongCase &c)
{
    const QString text = long_text(c);
    const QString key = long_key(c);
    qsizetype hits = 0;
    for (auto _ : state)
        hits = keyword_search::matching_spans(text, key).size();
    state.counters["hits"] = double(hits);
}

void long_key_marks(benchmark::State &state, const LongCase &c)
{
    const QList<keyword_search::FoundLine> hits = {{QStringLiteral("psalms.txt"), 0, long_text(c)}};
    const QString key = long_key(c);
    qsizetype marks = 0;
    for (auto _ : state)
        marks = keyword_search::hit_marks(hits, key).size();
    state.counters["marks"] = double(marks);
}

// Scrolling through the 31,000 hits of "a" a page at a time, each page
// painted at once: with the marks, each new block takes its marks as it is
// laid out; without them (the marks dropped, the same text) is the plain
// area's own cost.
void scroll_pages(benchmark::State &state, bool marked)
{
    const platform::Event event{g_window, main_window::keys::search, {{main_window::keys::search_box, QStringLiteral("a")}}};
    scripture::results_file::empty();
    app::dispatch(event);
    if (!marked)
        platform::set_marks(g_window, main_window::keys::result, {});
    QPlainTextEdit *area = harness::area(g_window, main_window::keys::result);
    QScrollBar *bar = area->verticalScrollBar();
    area->viewport()->repaint();
    for (auto _ : state) {
        bar->setValue(bar->value() + bar->pageStep());
        area->viewport()->repaint();
    }
    state.counters["at"] = double(bar->value()) / std::max(1, bar->maximum());
}

std::string label(const QString &key)
{
    return key == u" " ? std::string("space") : key.toStdString();
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    harness::Folder folder;
    if (!bench::copy_text_into(folder.path(), "bench_search"))
        return 1;
    for (const QString &name : bench::books_of(QDir(folder.path()))) {
        g_book_paths.append(folder.file_path(name));
        g_books.append(platform::textfile::read_lines(name).value_or(QStringList()));
        g_texts.append(platform::textfile::read_all(name).value_or(QString()));
    }

    g_window = harness::start();
    if (!g_window)
        return 1;
    // The long-search warning of "a" and " " is answered with OK, as part of
    // the handler's time; any other popup would be a failure, shown below.
    harness::PopupAnswerer answer(QStringLiteral("OK"));

    benchmark::Initialize(&argc, argv);
    for (const QString &key : keys) {
        benchmark::RegisterBenchmark(("search/" + label(key)).c_str(), search_handler, key)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(repetitions(key))
            ->ReportAggregatesOnly(true);
    }
    benchmark::RegisterBenchmark("search_crowded_folder/love", search_crowded_folder)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    for (const QString &key : keys) {
        benchmark::RegisterBenchmark(("hit_marks/" + label(key)).c_str(), marks_of_hits, key)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(9)
            ->ReportAggregatesOnly(true);
    }
    for (const bool marked : {true, false}) {
        benchmark::RegisterBenchmark(marked ? "scroll_page/a/marked" : "scroll_page/a/plain", scroll_pages, marked)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(300)
            ->Repetitions(7)
            ->ReportAggregatesOnly(true);
    }
    for (const LongCase &c : long_cases) {
        benchmark::RegisterBenchmark((std::string("long_key/matching/") + c.name).c_str(), long_key_matching, c)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark((std::string("long_key/marks/") + c.name).c_str(), long_key_marks, c)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
    }
    benchmark::RegisterBenchmark("floor/textfile_append_31000", append_floor)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(7)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("floor/qfile_append_31000", append_floor_bare)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(7)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("floor/posix_open_write_close_31000", append_floor_posix, false)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(7)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("floor/posix_open_fstat_write_close_31000", append_floor_posix, true)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(7)
        ->ReportAggregatesOnly(true);
    for (const QString &key : keys) {
        benchmark::RegisterBenchmark(("matching_spans/" + label(key)).c_str(), matching_whole_texts, key)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(15)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(("floor/memmem_lowered/" + label(key)).c_str(), memmem_floor, key)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(15)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(("floor/memmem_prelowered/" + label(key)).c_str(), memmem_floor_prelowered, key)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(15)
            ->ReportAggregatesOnly(true);
    }
    for (const QString &key : keys) {
        benchmark::RegisterBenchmark(("grep/" + label(key)).c_str(), grep, key)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(15)
            ->ReportAggregatesOnly(true);
    }
    for (const QString &key : keys) {
        benchmark::RegisterBenchmark(("matching_lines/" + label(key)).c_str(), matching_fast, key)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(9)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(("line_matches/" + label(key)).c_str(), matching_rule, key)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(9)
            ->ReportAggregatesOnly(true);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    int failures = 0;
    for (const harness::Popup &popup : answer.popups()) {
        if (!popup.text.startsWith(QStringLiteral("You are about to initiate a long search."))) {
            std::fprintf(stderr, "bench_search: unexpected popup: %s\n", qPrintable(popup.text));
            ++failures;
        }
    }
    return failures ? 1 : 0;
}

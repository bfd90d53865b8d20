#include "range.h"

#include "helpers/list_and_str_ops.h"
#include "scripture/BibleFileNames.h"
#include "scripture/book_names.h"

namespace keyword_search {

namespace {

const QString start_key = QStringLiteral("--book1--");
const QString end_key = QStringLiteral("--book2--");
const QString set_key = QStringLiteral("--submit-search-range-values--");
const QString reset_key = QStringLiteral("--reset-to-defualt--");

void close_range_window(platform::Window *&window2)
{
    platform::close_window(window2);
    window2 = nullptr;
}

} // namespace

platform::Window *create_range_window(const QStringList &files)
{
    using platform::Element;
    using platform::Kind;

    const QVariantList books = platform::as_choices(scripture::cleanlist(files));
    // The selectors report every choice, but the loop has no row for those
    // events: only the buttons act.
    const QList<platform::Row> rows = {
        {{.kind = Kind::label, .text = QStringLiteral("Select the book and/or chapter of the Bible to search in.")}},
        {{.kind = Kind::label, .text = QStringLiteral("starting book: ")}},
        {{.kind = Kind::selector, .key = start_key, .size = {20, 5}, .reports_events = true, .choices = books}},
        {{.kind = Kind::label, .text = QStringLiteral("ending book: ")}},
        {{.kind = Kind::selector, .key = end_key, .size = {20, 5}, .reports_events = true, .choices = books}},
        {{.kind = Kind::button, .key = set_key, .text = QStringLiteral("set range"), .size = {7, 2},
          .reports_events = true}},
        {{.kind = Kind::label,
          .text = QStringLiteral("All the searches you perform will be in the above selected\nrange until you change it.")}},
        {{.kind = Kind::button, .key = reset_key, .text = QStringLiteral("reset to defuault"), .size = {12, 2},
          .reports_events = true}},
    };
    return platform::open_window({
        .title = QStringLiteral("select range to search"),
        .size = {384, 300},
        .modal = true,
        .rows = rows,
    });
}

platform::Window *on_open_range(const QStringList &files)
{
    return create_range_window(files);
}

void on_set_range(const platform::Event &event, QStringList &files, platform::Window *&window2)
{
    const QString startbook = event.value(start_key).toString();
    const QString endbook = event.value(end_key).toString();

    if (startbook.isEmpty() && endbook.isEmpty()) {
        platform::message(QStringLiteral("You must select a book!"));
        return;
    }
    if (startbook.isEmpty() || endbook.isEmpty()) {
        platform::message(QStringLiteral("You must fill in all the choices!"));
        return;
    }
    const qsizetype start = files.indexOf(list_and_str_ops::disclean(startbook));
    const qsizetype end = files.indexOf(list_and_str_ops::disclean(endbook));
    if (start < 0 || end < 0) {
        // The selectors offer only the books of the range, so this takes a
        // name from elsewhere; refusing keeps the range whole and contiguous.
        platform::message(QStringLiteral("\"%1\" is not a book of the range being searched now.")
                              .arg(start < 0 ? startbook : endbook));
        return;
    }
    if (start > end) {
        platform::message(QStringLiteral(
            "The end of the range comes before the start of the range.\nFor best results, please change this."));
        return;
    }
    files = setsearchrange(startbook, endbook, files);
    close_range_window(window2);
}

void on_reset_range(QStringList &files, platform::Window *&window2)
{
    files = BibleFileNames::files();
    close_range_window(window2);
}

QStringList setsearchrange(const QString &startbook, const QString &endbook, const QStringList &listoffiles)
{
    const qsizetype start = listoffiles.indexOf(list_and_str_ops::disclean(startbook));
    const qsizetype end = listoffiles.indexOf(list_and_str_ops::disclean(endbook));
    if (start < 0 || end < start)
        return listoffiles;
    return listoffiles.mid(start, end - start + 1);
}

} // namespace keyword_search

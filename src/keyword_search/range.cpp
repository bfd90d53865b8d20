#include "range.h"

#include "helpers/list_and_str_ops.h"
#include "scripture/BibleFileNames.h"
#include "scripture/book_names.h"

namespace keyword_search {

platform::Window *create_range_window(const QStringList &files)
{
    using platform::Element;
    using platform::Kind;

    const QVariantList books = platform::as_choices(scripture::cleanlist(files));
    // The selectors report every choice, but the loop has no row for those
    // events: only the buttons act.
    // clang-format off
    const QList<platform::Row> rows = {
        {{.kind = Kind::label, .text = QStringLiteral("Select the book and/or chapter of the Bible to search in.")}},
        {{.kind = Kind::label, .text = QStringLiteral("starting book: ")}},
        {{.kind = Kind::selector, .key = range_keys::start, .size = {20, 5}, .reports_events = true, .choices = books}},
        {{.kind = Kind::label, .text = QStringLiteral("ending book: ")}},
        {{.kind = Kind::selector, .key = range_keys::end, .size = {20, 5}, .reports_events = true, .choices = books}},
        {{.kind = Kind::button, .key = range_keys::set, .text = QStringLiteral("set range"), .size = {7, 2},
          .reports_events = true}},
        {{.kind = Kind::label,
          .text = QStringLiteral("All the searches you perform will be in the above selected\nrange until you change it.")}},
        {{.kind = Kind::button, .key = range_keys::reset, .text = QStringLiteral("reset to defuault"), .size = {12, 2},
          .reports_events = true}},
    };
    // clang-format on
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

bool on_set_range(const platform::Event &event, QStringList &files)
{
    const QString startbook = event.value(range_keys::start).toString();
    const QString endbook = event.value(range_keys::end).toString();

    if (startbook.isEmpty() && endbook.isEmpty()) {
        platform::message(QStringLiteral("You must select a book!"));
        return false;
    }
    if (startbook.isEmpty() || endbook.isEmpty()) {
        platform::message(QStringLiteral("You must fill in all the choices!"));
        return false;
    }
    const qsizetype start = files.indexOf(list_and_str_ops::disclean(startbook));
    const qsizetype end = files.indexOf(list_and_str_ops::disclean(endbook));
    if (start < 0 || end < 0) {
        // The selectors offer only the books of the range, so this takes a
        // name from elsewhere; refusing keeps the range whole and contiguous.
        platform::message(QStringLiteral("\"%1\" is not a book of the range being searched now.")
                              .arg(start < 0 ? startbook : endbook));
        return false;
    }
    if (start > end) {
        platform::message(QStringLiteral(
            "The end of the range comes before the start of the range.\nFor best results, please change this."));
        return false;
    }
    files = setsearchrange(startbook, endbook, files);
    return true;
}

void on_reset_range(QStringList &files)
{
    files = BibleFileNames::files();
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

/*
 * Builds the fixed contents of the table: panels, labels and card places, each a child widget that
 * the table owns and placed by converting the layout's twips to pixels. The helpers take what
 * differs, such as name, rectangle and look, and share the rest. Only the counters, the prompt and
 * the places are recorded in the controls struct, since the frontend changes those later; panels
 * and captions stay as built. The order of the calls decides what covers what, so the panels come
 * first.
 */
#include "qt/game_window_table.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>
#include <optional>

#include "qt/card_looks.h"
#include "qt/game_window_controls.h"
#include "qt/game_window_layout.h"
#include "qt/label_font.h"
#include "qt/panel_shape.h"
#include "qt/picture_place.h"
#include "shared/control_names.h"
#include "shared/place_names.h"

namespace porukamin {

namespace {

using layout::TwipsRect;

// The size is kept as a number and AddLabel makes the font from it: the constants below are static
// data, which can be set up before the QApplication that a QFont needs.
struct LabelLook {
    qreal points;
    QColor text;
    std::optional<QColor> ground;  // none: transparent
    Qt::Alignment alignment;
};

const LabelLook kPromptLook{12.0, ToQColor(layout::kWhite), ToQColor(layout::kSalmon),
                            Qt::AlignLeft | Qt::AlignTop};
const LabelLook kCaptionLook{15.75, ToQColor(layout::kYellow), std::nullopt,
                             Qt::AlignHCenter | Qt::AlignTop};
const LabelLook kCounterLook{18.0, ToQColor(layout::kBrightGreen), ToQColor(layout::kBlack),
                             Qt::AlignHCenter | Qt::AlignTop};

void Name(QWidget& widget, std::string_view name) {
    widget.setObjectName(QString::fromUtf8(name));
}

void AddPanel(QWidget& table, std::string_view name, TwipsRect where, PanelCorners corners,
              const QColor& fill, const QColor& outline) {
    auto* panel = new PanelShape(corners, fill, outline, &table);
    Name(*panel, name);
    panel->setGeometry(PixelRect(where));
}

QLabel* AddLabel(QWidget& table, std::string_view name, TwipsRect where, const QString& caption,
                 const LabelLook& look) {
    auto* label = new QLabel(caption, &table);
    Name(*label, name);
    label->setGeometry(PixelRect(where));
    // Without this Qt guesses the format, and a text that looks like markup would be rendered
    // instead of shown as written.
    label->setTextFormat(Qt::PlainText);
    label->setFont(LabelFont(look.points));
    label->setAlignment(look.alignment);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, look.text);
    // A child label fills its background only with autofill on, so without a ground whatever lies
    // beneath shows through.
    if (look.ground) {
        colours.setColor(QPalette::Window, *look.ground);
        label->setAutoFillBackground(true);
    }
    label->setPalette(colours);
    return label;
}

PicturePlace* AddPlace(QWidget& table, const Catalog& catalog, Place place) {
    // The target's ground matches the salmon panel, the others' the green table.
    const bool target = place == Place::Target;
    auto* widget = new PicturePlace(
        target ? ToQColor(layout::kSalmon) : ToQColor(layout::kTableGreen), &table);
    Name(*widget, names::Of(place));
    widget->setGeometry(PixelRect(layout::kPlaces[static_cast<std::size_t>(place)]));
    // An empty place has a spoken name from the start; SetPicture replaces it with each new look.
    widget->setAccessibleName(QString::fromStdString(
        PlaceAccessibleName(catalog, place, target ? Stock::EmptyTarget : Stock::EmptyTablePlace)));
    return widget;
}

}  // namespace

void BuildTable(QWidget& table, const Catalog& catalog, GameWindowControls& controls) {
    const auto text = [&catalog](std::string_view source) {
        return QString::fromStdString(catalog.Text(source));
    };
    // Later siblings are drawn above earlier ones.
    AddPanel(table, names::kCounterPanel, layout::kCounterPanel, PanelCorners::Square,
             ToQColor(layout::kBlack), ToQColor(layout::kPaleGreen));
    AddPanel(table, names::kTargetPanel, layout::kTargetPanel, PanelCorners::Rounded,
             ToQColor(layout::kSalmon), ToQColor(layout::kSalmon));

    // The counters start blank and get their figures through SetCounterText.
    controls.counters[static_cast<std::size_t>(Counter::FirstTryFinds)] = AddLabel(
        table, names::Of(Counter::FirstTryFinds), layout::kHitsCounter, QString(), kCounterLook);
    controls.counters[static_cast<std::size_t>(Counter::Plays)] =
        AddLabel(table, names::Of(Counter::Plays), layout::kPlaysCounter, QString(), kCounterLook);
    AddLabel(table, names::kHitsCaption, layout::kHitsCaption, text(captions::kHitsCaption),
             kCaptionLook);
    AddLabel(table, names::kPlaysCaption, layout::kPlaysCaption, text(captions::kPlaysCaption),
             kCaptionLook);
    controls.prompt =
        AddLabel(table, names::kPrompt, layout::kPrompt, text(captions::kPrompt), kPromptLook);

    // Slot k must equal the value of TablePlace(k), because PlaceAt indexes by that value; slot 0
    // is left for the target.
    for (int k = 1; k <= 5; ++k) {
        controls.places[static_cast<std::size_t>(k)] = AddPlace(table, catalog, TablePlace(k));
    }
    controls.places[0] = AddPlace(table, catalog, Place::Target);
}

}  // namespace porukamin

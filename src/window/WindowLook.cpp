/*
 * Gives each kind of control its font, palette and style, one function per kind, called on a
 * control that already exists. Fields and buttons take a style made beforehand by
 * MakeClassicStyle, which they can share; setStyle does not take ownership, so the style's owner
 * has to outlive them. The bevelled controls start from one common palette of 3D shades and then
 * change their own roles. Two functions serve later changes of state: one switches a link's look,
 * the other shows or hides the frame on a field.
 */
#include "window/WindowLook.h"

#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace {
const QColor Black(0, 0, 0);
const QColor White(255, 255, 255);
const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);

// The object name by which ShowFieldReading finds a field's frame again, so that no pointer to it
// has to be kept.
const QString UnreadMarkName = QStringLiteral("UnreadMark");

// Inside the field's sunken border of two pixels, around the text.
class UnreadFrame : public QWidget {
public:
    explicit UnreadFrame(QLineEdit* field)
        : QWidget(field)
    {
        setObjectName(UnreadMarkName);
        // The frame lies over the whole field; without this, clicks would reach it instead of the
        // text.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        constexpr int inset = 2;
        QPainter painter(this);
        painter.setPen(QColor::fromRgb(UnreadFrameColour));
        // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
        // height, hence the extra 1. In a field 100 wide it covers the columns 2 to 97 and leaves
        // two free on either side.
        painter.drawRect(rect().adjusted(inset, inset, -inset - 1, -inset - 1));
    }
};

// Changes one role, in all colour groups, on a copy of the control's palette; its other roles stay
// as they were.
void setColour(QWidget* control, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = control->palette();
    palette.setColor(role, colour);
    control->setPalette(palette);
}

// The 3D shades in the roles the classic style draws bevels with, and a grey button face.
QPalette classicPalette()
{
    // The constructor derives a whole palette from the button colour; the bevel roles are then set
    // to the exact shades.
    QPalette palette(QColor::fromRgb(Light3D));
    palette.setColor(QPalette::Light, QColor::fromRgb(Highlight3D));
    palette.setColor(QPalette::Midlight, QColor::fromRgb(Light3D));
    palette.setColor(QPalette::Dark, QColor::fromRgb(Shadow3D));
    palette.setColor(QPalette::Mid, QColor::fromRgb(Shadow3D));
    palette.setColor(QPalette::Shadow, QColor::fromRgb(DarkShadow3D));
    palette.setColor(QPalette::ButtonText, Qt::black);
    return palette;
}

// A check box whose caption lies beyond its width shows its keyboard focus around the box itself; everything
// else is drawn by the base style, which this one takes over.
class BoxFocusStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        // The base style puts the focus around the caption, which lies outside the control.
        if (element == CE_CheckBox && option->state.testFlag(State_HasFocus)) {
            QStyleOptionFocusRect focus;
            // Takes over the state, direction and palette of the check box's option; the rectangle
            // copied with them is replaced below.
            focus.QStyleOption::operator=(*option);
            // Above and below the box, where the control has room; its sides fall on the box's own edges.
            const QRect box = subElementRect(SE_CheckBoxIndicator, option, widget);
            // A box 13 pixels high gets a rectangle 17 high, cut back to the control where there
            // is less room.
            focus.rect = box.adjusted(0, -2, 0, 2).intersected(option->rect);
            focus.backgroundColor = option->palette.color(QPalette::Window);
            drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
        }
    }
};
}

QFont CourierBold()
{
    QFont font;
    font.setFamilies({QStringLiteral("Courier"), QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                      QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

QFont Verdana()
{
    QFont font;
    font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

QStyle* MakeClassicStyle(QObject* owner)
{
    QStyle* style = QStyleFactory::create(QStringLiteral("Windows"));
    if (style == nullptr) {
        style = QStyleFactory::create(QStringLiteral("Fusion"));
    }
    // The parent deletes the style, as no widget it is set on will.
    style->setParent(owner);
    return style;
}

void StyleForm(QWidget* form)
{
    setColour(form, QPalette::Window, Black);
    form->setAutoFillBackground(true);
}

void StyleCaption(QLabel* caption)
{
    caption->setFont(CourierBold());
    setColour(caption, QPalette::WindowText, Red);
    setColour(caption, QPalette::Window, Black);
    // A label does not fill its background by itself; the Window colour shows only with this.
    caption->setAutoFillBackground(true);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    caption->setWordWrap(true);
}

void StyleSiteCaption(QLabel* caption)
{
    caption->setFont(Verdana());
    setColour(caption, QPalette::WindowText, Blue);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    caption->setWordWrap(true);
}

void StyleSiteLink(QLabel* link)
{
    link->setFont(Verdana());
    ShowLinkLook(link, false);
    link->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

void ShowLinkLook(QLabel* link, bool highlighted)
{
    setColour(link, QPalette::WindowText, highlighted ? Red : Blue);
    // Starts from the font the label has and changes its weight alone, so the family and size from
    // StyleSiteLink stay.
    QFont face = link->font();
    face.setBold(highlighted);
    link->setFont(face);
}

void StyleField(QLineEdit* field, QStyle* classic)
{
    field->setStyle(classic);
    QPalette colours = classicPalette();
    colours.setColor(QPalette::Base, Black);
    colours.setColor(QPalette::Text, Red);
    field->setPalette(colours);
}

// The frame is made the first time a text does not read, as a child of the field, and afterwards
// only shown or hidden. A field that has always read has none.
void ShowFieldReading(QLineEdit* field, bool read, const QString& tooltip)
{
    QWidget* frame = field->findChild<QWidget*>(UnreadMarkName, Qt::FindDirectChildrenOnly);
    if (frame == nullptr && !read) {
        frame = new UnreadFrame(field);
    }
    if (frame != nullptr) {
        // The frame does not follow the field's size by itself; it is fitted at each call.
        frame->setGeometry(field->rect());
        frame->setVisible(!read);
    }
    field->setToolTip(tooltip);
}

void StyleButton(QPushButton* button, QStyle* classic)
{
    button->setStyle(classic);
    QPalette colours = classicPalette();
    colours.setColor(QPalette::Button, Red);
    button->setPalette(colours);
    button->setFont(CourierBold());
}

void StyleQualityBox(QCheckBox* box)
{
    // The proxy style takes ownership of its base, so the box gets a classic style of its own
    // rather than the one other controls share. The box must have its parent by now, as that is to
    // own the proxy.
    QStyle* boxFocus = new BoxFocusStyle(MakeClassicStyle(box->parent()));
    boxFocus->setParent(box->parent());
    box->setStyle(boxFocus);
    // A check box, as any button, fills its background with the Button role.
    QPalette colours = classicPalette();
    colours.setColor(QPalette::Window, Black);
    colours.setColor(QPalette::Button, Black);
    colours.setColor(QPalette::Base, White);
    box->setPalette(colours);
    box->setAutoFillBackground(true);
}

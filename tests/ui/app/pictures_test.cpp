// Our pictures at a scale of 2: drawn from their SVG sources at the device pixel ratio, kept once
// rendered, fitted into their boxes without bands, and given to message boxes by the style.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QtTest>
#include <filesystem>

#include "fake_services.hpp"
#include "temp_dir.hpp"
#include "ui/app/about_dialog.hpp"
#include "ui/app/icons.hpp"
#include "ui/app/main_window.hpp"
#include "ui/app/soft_options_window.hpp"
#include "widgets.hpp"

using namespace uc;
using test::child;
using ui::icons::Kind;
namespace fs = std::filesystem;

namespace {

// How many pixels of `image` are not fully transparent.
int paintedPixels(const QImage& image) {
    const QImage a = image.convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += qAlpha(a.pixel(x, y)) != 0;
    return n;
}

// Joins UC51820_SOURCE_DIR, which the build must define, with a path relative to the source tree,
// such as "lang/Italiano.svg", and converts the result to a QString.
QString sourcePath(const char* name) {
    return QString::fromStdString((fs::path(UC51820_SOURCE_DIR) / name).string());
}

} // namespace

// Every slot runs with the application at a scale factor of 2, which main sets, so 2.0 is the
// device pixel ratio each check expects.
class PicturesTest : public QObject {
    Q_OBJECT
private slots:
    void everyPictureRendersAtTheDevicePixelRatio();
    void aSizeIsRenderedOnce();
    void stepButtonsShowTheirPictureAtDevicePixels();
    void pictureFiles_data();
    void pictureFiles();
    void shippedFlagsFillTheirBoxWithoutBands();
    void messageBoxesShowOurPictures();
    void aboutLogoIsDrawnAtDevicePixels();
};

void PicturesTest::everyPictureRendersAtTheDevicePixelRatio() {
    // Guards everything after it: the doubled sizes hold only if QT_SCALE_FACTOR from main took
    // effect.
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
    // Steps through Kind from Info to Reject by integer value, so it relies on those two bounding
    // a contiguous run of kinds; any kind declared outside that run is not checked here.
    for (int k = int(Kind::Info); k <= int(Kind::Reject); ++k) {
        const auto kind = static_cast<Kind>(k);
        QVERIFY2(QFile::exists(ui::icons::sourceOf(kind)), qPrintable(ui::icons::sourceOf(kind)));
        const QIcon icon = ui::icons::icon(kind);
        // A 24×24 logical size at ratio 2 must come back as a 48×48 pixmap that carries ratio 2
        // itself.
        const QPixmap pm = icon.pixmap(QSize(24, 24), 2.0);
        QCOMPARE(pm.size(), QSize(48, 48));
        QCOMPARE(pm.devicePixelRatio(), 2.0);
        // Drawn at 48 device pixels, not a 24-pixel picture stretched: more pixels carry paint.
        const int at48 = paintedPixels(pm.toImage());
        const int at24 = paintedPixels(icon.pixmap(QSize(24, 24), 1.0).toImage());
        // The painted count at ratio 2 must exceed three times the count at ratio 1. For example,
        // 300 painted pixels at 24 need more than 900 at 48. Exact area scaling would give about
        // 1200, so anti-aliased edges have some room.
        QVERIFY2(at48 > 3 * at24, qPrintable(ui::icons::sourceOf(kind)));
        // The disabled mode must also yield a non-null pixmap at this size and ratio.
        QVERIFY(!icon.pixmap(QSize(24, 24), 2.0, QIcon::Disabled).isNull());
    }
}

void PicturesTest::aSizeIsRenderedOnce() {
    // Two icons of one picture share the rendering of a size (asked for in device pixels).
    const QIcon a = ui::icons::icon(Kind::ProfinetXml);
    // Two separate calls build two QIcon values, so an equal cacheKey below means both hand out
    // one cached rendering.
    const QIcon b = ui::icons::icon(Kind::ProfinetXml);
    const qint64 first = a.pixmap(QSize(64, 64), 1.0).cacheKey();
    QCOMPARE(b.pixmap(QSize(64, 64), 1.0).cacheKey(), first);
    // A second size must be a rendering of its own, so the cache is keyed by size.
    QVERIFY(a.pixmap(QSize(32, 32), 1.0).cacheKey() != first);
}

void PicturesTest::stepButtonsShowTheirPictureAtDevicePixels() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    ui::TFTravioFirmWare w(t.ctx);
    w.show();
    // The grab is taken only after the window is exposed on the platform, so the button has been
    // laid out and painted.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* button = child<QPushButton>(w, "Btn_PROFINET_XML");
    const QPixmap shot = button->grab();
    QCOMPARE(shot.devicePixelRatio(), 2.0);
    // The button's picture lies in its grab pixel for pixel, as drawn at 48 device pixels.
    const QImage expected = ui::icons::icon(Kind::ProfinetXml)
                                .pixmap(button->iconSize(), 2.0)
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Both images are converted to one premultiplied format, so pixel() values compare like for
    // like.
    const QImage grabbed = shot.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    bool found = false;
    // Slides the expected picture over every position where it fits wholly inside the grab, and
    // stops at the first match.
    for (int y = 0; y + expected.height() <= grabbed.height() && !found; ++y)
        for (int x = 0; x + expected.width() <= grabbed.width() / 3 && !found; ++x) {
            bool same = true;
            for (int v = 0; v < expected.height() && same; ++v)
                for (int u = 0; u < expected.width() && same; ++u) {
                    const QRgb e = expected.pixel(u, v);
                    // Only fully opaque pixels of the expected picture are compared. Partly
                    // transparent pixels blend with the button's background in the grab, so they
                    // cannot match exactly.
                    if (qAlpha(e) == 255 && e != grabbed.pixel(x + u, y + v))
                        same = false;
                }
            found = same;
        }
    QVERIFY(found);
}

void PicturesTest::pictureFiles_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("pixels"); // empty: no picture
    // A drawing with a 60×40 viewBox, a 3:2 shape, is used in two rows and as the base of the
    // oversize row.
    const QByteArray flag = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 60 40'>"
                            "<rect width='60' height='40' fill='#c00'/></svg>";
    // Asked for in a 48×48 box at ratio 2, the 3:2 drawing gives a 96×96 pixmap. The pixmap keeps
    // the square box's size (48 × 2), not the drawing's shape.
    QTest::newRow("drawing") << flag << QStringLiteral("a.svg") << QSize(96, 96);
    // The suffix is matched without regard to case.
    QTest::newRow("drawing, upper-case suffix") << flag << QStringLiteral("a.SVG") << QSize(96, 96);
    // The content decides, not the suffix: a file named .svg that holds no SVG gives no picture.
    QTest::newRow("not SVG inside") << QByteArray("BM not a drawing") << QStringLiteral("a.svg") << QSize();
    QTest::newRow("broken SVG") << QByteArray("<svg xmlns='http://www.w3.org/2000/svg'><rect")
                                << QStringLiteral("a.svg") << QSize();
    QTest::newRow("empty") << QByteArray() << QStringLiteral("a.svg") << QSize();
    // Adds 1 MiB of spaces after a valid drawing, so the file is just over 1 MiB. A null result
    // shows the size limit refuses it even though it would parse.
    QTest::newRow("over 1 MiB") << flag + QByteArray(1024 * 1024, ' ') << QStringLiteral("a.svg") << QSize();
    // A .bmp file holding only its two-byte signature must give a null pixmap.
    QTest::newRow("not a bitmap") << QByteArray("BM") << QStringLiteral("a.bmp") << QSize();
}

void PicturesTest::pictureFiles() {
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    QFETCH(QSize, pixels);
    QTemporaryDir dir;
    QFile f(dir.filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    const QPixmap pm = ui::icons::pictureFile(f.fileName(), QSize(48, 48), 2.0);
    // The pixmap is null exactly when the row expects no picture.
    QCOMPARE(pm.isNull(), pixels.isEmpty());
    if (!pixels.isEmpty()) {
        QCOMPARE(pm.size(), pixels);
        QCOMPARE(pm.devicePixelRatio(), 2.0);
    }
    // A file that does not exist gives a null pixmap; this is checked in every row.
    QVERIFY(ui::icons::pictureFile(dir.filePath(QStringLiteral("missing.svg")), QSize(48, 48), 2.0).isNull());
}

void PicturesTest::shippedFlagsFillTheirBoxWithoutBands() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    // copy_file with default options fails if the target exists, so these files must not already
    // be in the fresh Language_Path.
    for (const char* name : {"English.lng", "Italiano.lng", "Deutsch.lng", "Italiano.svg", "Italiano.bmp",
                             "English.svg", "DefaultFlag.svg"})
        fs::copy_file(fs::path(UC51820_SOURCE_DIR) / "lang" / name, t.state.Language_Path / name);
    ui::TFSoftOptions w(t.ctx);
    w.show();
    for (QLabel* flag : {child<QLabel>(w, "I_L1"), child<QLabel>(w, "I_L2"), child<QLabel>(w, "I_L3")}) {
        QVERIFY(flag->isVisible());
        const QPixmap pm = flag->pixmap();
        // The pixmap is the label's size times the ratio, so the picture fills the label's box at
        // device pixels.
        QCOMPARE(pm.size(), flag->size() * 2);
        QCOMPARE(pm.devicePixelRatio(), 2.0);
        // A 3:2 flag in a square box: the bands above and below stay transparent (nothing white,
        // nothing of the drawing spilling over its edge), the flag itself is opaque.
        const QImage image = pm.toImage().convertToFormat(QImage::Format_ARGB32);
        // With a 48×48 label the image is 96×96. A 3:2 flag fitted in it is 96 wide and 64 tall,
        // which leaves 16-row bands: rows 0 to 15 and 80 to 95. The sampled rows are the ends and
        // middle of each band.
        for (int y : {0, 8, 15, 80, 88, 95})
            for (int x = 0; x < image.width(); ++x)
                QVERIFY2(qAlpha(image.pixel(x, y)) == 0, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        // Row 48 is the image's middle and crosses the flag, so every pixel in it must be fully
        // opaque.
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(qAlpha(image.pixel(x, 48)), 255);
    }
    // Italiano's drawing is taken before its bitmap beside it.
    QLabel* italiano = nullptr;
    // Slot order comes from the window, so the slot showing Italiano is found by its name label.
    // If several slots matched, the last would win.
    for (int i = 1; i <= 3; ++i)
        if (child<QLabel>(w, ("L_L" + std::to_string(i)).c_str())->text() == QStringLiteral("Italiano"))
            italiano = child<QLabel>(w, ("I_L" + std::to_string(i)).c_str());
    QVERIFY(italiano);
    // Equal images show the label carries the rendering of Italiano.svg, not of the Italiano.bmp
    // copied beside it.
    QCOMPARE(italiano->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
             ui::icons::pictureFile(sourcePath("lang/Italiano.svg"), QSize(48, 48), 2.0)
                 .toImage()
                 .convertToFormat(QImage::Format_ARGB32));
}

void PicturesTest::messageBoxesShowOurPictures() {
    // The style is owned here and declared before the message box. Locals are destroyed in reverse
    // order, so the box goes first and the style outlives the box that uses it.
    std::unique_ptr<QStyle> style(ui::icons::pictureStyle(QStringLiteral("Fusion")));
    // OK and Yes both map to Kind::Accept; No and Cancel both map to Kind::Reject.
    const std::pair<QStyle::StandardPixmap, Kind> table[] = {
        {QStyle::SP_MessageBoxInformation, Kind::Info}, {QStyle::SP_MessageBoxQuestion, Kind::Question},
        {QStyle::SP_MessageBoxWarning, Kind::Warning},  {QStyle::SP_MessageBoxCritical, Kind::Error},
        {QStyle::SP_DialogOkButton, Kind::Accept},      {QStyle::SP_DialogYesButton, Kind::Accept},
        {QStyle::SP_DialogNoButton, Kind::Reject},      {QStyle::SP_DialogCancelButton, Kind::Reject},
    };
    // Each standard pixmap must match our icon pixel for pixel at 32×32 logical and ratio 2.
    for (const auto& [which, kind] : table)
        QCOMPARE(style->standardIcon(which).pixmap(QSize(32, 32), 2.0).toImage(),
                 ui::icons::icon(kind).pixmap(QSize(32, 32), 2.0).toImage());
    // Everything else is the base style's.
    QVERIFY(!style->standardIcon(QStyle::SP_DirHomeIcon).isNull());

    // A message box over the style shows the picture at device pixels.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), QStringLiteral("Overwrite?"),
                    QMessageBox::Yes | QMessageBox::No);
    box.setStyle(style.get());
    box.show();
    const QLabel* picture = nullptr;
    // Picks the box's label that holds a pixmap; the text labels have none. If several held one,
    // the last found would win.
    for (const QLabel* l : box.findChildren<QLabel*>())
        if (!l->pixmap().isNull())
            picture = l;
    QVERIFY(picture);
    QCOMPARE(picture->pixmap().devicePixelRatio(), 2.0);
    // Renders our icon at the pixmap's logical size for the comparison. For example, a 64×64
    // pixmap at ratio 2 has a logical size of 32×32.
    QCOMPARE(picture->pixmap().toImage(), ui::icons::icon(Kind::Question)
                                              .pixmap(picture->pixmap().deviceIndependentSize().toSize(), 2.0)
                                              .toImage());
}

void PicturesTest::aboutLogoIsDrawnAtDevicePixels() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    ui::TFAbout w(t.ctx);
    const QLabel* logo = child<QLabel>(w, "Image2");
    // The logo label's pixmap must be twice the label's size, which shows it is drawn at device
    // pixels.
    QCOMPARE(logo->pixmap().size(), logo->size() * 2);
    QCOMPARE(logo->pixmap().devicePixelRatio(), 2.0);
}

int main(int argc, char** argv) {
    // Everything here runs at a scale of 2, as on a high-density screen.
    qputenv("QT_SCALE_FACTOR", "2");
    // Uses the offscreen platform unless the caller already chose one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PicturesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "pictures_test.moc"

/*
 * Turns a Document, meaning a page size, a page count, a title and a per-page paint callback, into
 * SVG, PNG or PDF bytes held in memory. SVG and PNG have no pages, so paintStacked draws every
 * page one below another on a single surface sized by stackedSize. PDF instead gets a real page
 * for each Document page. documentFormatOf and documentFormatName map between file suffixes and
 * formats.
 */
#include "diagrams/qt/document.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QtMath>

#include <cmath>
#include <stdexcept>

namespace fretlore {

namespace {

void paintStacked(QPainter& painter, const Document& document)
{
    for (int page = 0; page < document.pages; ++page) {
        painter.save();
        // Page n is moved down n page heights and clipped to its own page, so one page's drawing
        // cannot spill into the next.
        painter.translate(0, page * document.pageSize.height());
        painter.setClipRect(QRectF(QPointF(0, 0), document.pageSize));
        document.paint(painter, page);
        painter.restore();
    }
}

QSizeF stackedSize(const Document& document)
{
    return {document.pageSize.width(), document.pageSize.height() * document.pages};
}

} // namespace

std::optional<DocumentFormat> documentFormatOf(const QString& fileName)
{
    // Only the suffix matters, compared case-insensitively: "Chart.PDF" is Pdf, and a missing or
    // unknown suffix gives nullopt.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("svg"))
        return DocumentFormat::Svg;
    if (suffix == QLatin1String("png"))
        return DocumentFormat::Png;
    if (suffix == QLatin1String("pdf"))
        return DocumentFormat::Pdf;
    return std::nullopt;
}

QString documentFormatName(DocumentFormat format)
{
    switch (format) {
    case DocumentFormat::Svg:
        return QStringLiteral("svg");
    case DocumentFormat::Png:
        return QStringLiteral("png");
    case DocumentFormat::Pdf:
        return QStringLiteral("pdf");
    }
    return {};
}

QByteArray renderDocument(const Document& document, DocumentFormat format, qreal pixelRatio)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    switch (format) {
    case DocumentFormat::Svg: {
        const QSizeF size = stackedSize(document);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        // The declared size is rounded up to whole units while the viewBox keeps the exact point
        // size, and resolution 72 makes one unit one point.
        svg.setSize(QSize(qCeil(size.width()), qCeil(size.height())));
        svg.setViewBox(QRectF(QPointF(0, 0), size));
        svg.setTitle(document.title);
        svg.setResolution(72);
        QPainter painter(&svg);
        painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
        paintStacked(painter, document);
        break;
    }
    case DocumentFormat::Png: {
        const QSizeF size = stackedSize(document);
        // The image is pixelRatio times the point size, and setDevicePixelRatio lets painting stay
        // in points: a 200×300-point document at ratio 2 becomes 400×600 pixels.
        QImage image(qCeil(size.width() * pixelRatio), qCeil(size.height() * pixelRatio),
                     QImage::Format_ARGB32_Premultiplied);
        // QImage is null when it cannot be allocated, and that case is reported as a runtime_error
        // instead of painting into nothing.
        if (image.isNull())
            throw std::runtime_error("the picture is too large to be made");
        image.setDevicePixelRatio(pixelRatio);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            paintStacked(painter, document);
        }
        if (!image.save(&buffer, "PNG"))
            throw std::runtime_error("the PNG picture could not be encoded");
        break;
    }
    case DocumentFormat::Pdf: {
        QPdfWriter pdf(&buffer);
        pdf.setTitle(document.title);
        pdf.setCreator(QStringLiteral("Fretlore"));
        // Resolution 72 and zero margins in points make painter units equal to points, matching
        // the layout's sizes.
        pdf.setResolution(72);
        pdf.setPageLayout(QPageLayout(QPageSize(document.pageSize, QPageSize::Point), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        QPainter painter(&pdf);
        for (int page = 0; page < document.pages; ++page) {
            // The writer opens on its first page, so newPage is called only before each later
            // page.
            if (page > 0)
                pdf.newPage();
            painter.save();
            document.paint(painter, page);
            painter.restore();
        }
        // Ending the painter finishes the PDF into the buffer before the bytes are returned.
        painter.end();
        break;
    }
    }
    return bytes;
}

} // namespace fretlore

#pragma once
// Vector and raster files of a drawing: SVG, PNG at a pixel ratio and PDF, all made in memory by one
// painting routine, so that the caller writes the bytes whole or not at all.

#include <QByteArray>
#include <QPainter>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

namespace fretlore {

enum class DocumentFormat { Svg, Png, Pdf };

// By the file name's extension, letter case ignored: .svg, .png, .pdf.
std::optional<DocumentFormat> documentFormatOf(const QString& fileName);
QString documentFormatName(DocumentFormat format); // "svg", "png", "pdf"

struct Document {
    QSizeF pageSize; // points; pixels at pixel ratio 1
    int pages = 1;
    std::function<void(QPainter&, int page)> paint; // draws one page from the origin
    QString title;
};

// The file's bytes. A PDF has one page per page; SVG and PNG, which have none, stack the pages one
// below the other. Throws std::runtime_error when the picture cannot be made (too large a PNG).
QByteArray renderDocument(const Document& document, DocumentFormat format, qreal pixelRatio = 1);

} // namespace fretlore

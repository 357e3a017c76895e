#include "chords/qt/built_in_charts.h"

#include <QDirIterator>
#include <QFile>

#include <algorithm>
#include <stdexcept>

// The resources live in a static library, whose registration the linker drops unless something
// refers to it.
static void initResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(fretlore);
        return true;
    }();
    (void)done;
}

namespace fretlore {

std::shared_ptr<const StoredChartStore> builtInChartStore()
{
    return std::make_shared<const StoredChartStore>([] {
        initResources();
        QStringList paths;
        QDirIterator files(QString::fromLatin1(kChartResourceFolder), {QStringLiteral("*.chart")}, QDir::Files);
        while (files.hasNext())
            paths << files.next();
        // Stored order follows the file names, whatever order the resources list them in.
        paths.sort();
        std::vector<std::string> texts;
        for (const QString& path : paths) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                throw std::runtime_error("cannot read the chart file " + path.toStdString());
            const QByteArray bytes = file.readAll();
            texts.emplace_back(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        }
        return texts;
    });
}

} // namespace fretlore

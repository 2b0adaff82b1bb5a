#pragma once
// A report template: the declarative description read from a file in the
// folder "report" (format described in docs/reports.md). The engine is
// generic; everything that makes one report differ from another is here.
#include <QString>
#include <QStringList>
#include <vector>

namespace reporting {

// A text with field references: "{nama_lengkap}", "NIP. {pa_nip}",
// "{#row}" (row number in its group), "{#page}", "{#pages}", "{#kota}"
// (the city's name, a setting of the server).
class Expr {
public:
    Expr() = default;
    explicit Expr(const QString &source);

    struct Segment {
        QString literal;        // text before the reference
        QString field;          // empty: no reference
        int special = 0;        // Row, Page, Pages, City
    };
    enum Special { None = 0, Row = 1, Page = 2, Pages = 3, City = 4 };

    const QString &source() const { return m_source; }
    const std::vector<Segment> &segments() const { return m_segments; }
    // the only field when the text is exactly one reference, else empty
    QString singleField() const;
    QStringList fields() const;
    bool isEmpty() const { return m_source.isEmpty(); }

private:
    QString m_source;
    std::vector<Segment> m_segments;
};

enum class Format { Text, Number };   // T: as delivered; N: grouped whole number

struct Column {
    QString header;             // the leaf header text
    QString number;             // text of the column-number row
    double width = 10;          // relative width
    std::vector<Expr> lines;    // content lines of a data row
    std::vector<Format> formats;// per line; the last one holds for further lines
    int align = 0;              // Qt::Alignment (horizontal)
    bool total = false;         // summed in group totals and summary

    Format formatOf(int line) const;
};

struct HeaderCell {
    QString text;
    int firstColumn = 0;
    int lastColumn = 0;
    int level = 0;              // 0 = top row of the header block
    bool leaf = false;          // a leaf spans down to the last header row
};

struct PageSpec {
    double widthMm = 330;
    double heightMm = 210;
    double marginMm = 10;
};

struct Section {
    QString name;
    QString dataset;
    QStringList title;          // centred lines at the start of the table
    PageSpec page;
    QString groupBy;            // empty: no group lines
    bool groupTotals = false;
    bool summary = false;
    bool signatures = false;
    bool numbers = true;        // the column-number row
    double widthMm = 0;         // width of the table; 0 = the whole width between the margins
    std::vector<Column> columns;
    std::vector<HeaderCell> header;
    int headerDepth = 1;
    // fixed-row tables: one list of cell texts per row instead of data rows
    std::vector<std::vector<Expr>> fixedRows;
};

struct Label {
    QString caption;
    Expr value;
};

struct Template {
    QString title;
    QString dataset;
    QString fontFamily = QStringLiteral("Arial");
    double fontSize = 7;
    double titleFontSize = 9;
    QString grouping = QStringLiteral(".");   // thousands separator of N cells
    double labelWidthMm = 45;
    std::vector<Label> labels;
    Expr footer;
    std::vector<Expr> signatureLeft;
    std::vector<Expr> signatureRight;
    std::vector<Section> sections;

    // every field the template reads, per dataset (for checks)
    QStringList fields(const QString &dataset) const;
};

// Reads and checks a template file. On failure returns false and an
// Indonesian description of the fault in *error.
bool loadTemplate(const QString &path, Template *out, QString *error);
bool parseTemplate(const QByteArray &json, Template *out, QString *error);

} // namespace reporting

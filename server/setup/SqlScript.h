#pragma once
// Splits a SQL file into statements. Understands quotes, comments and the
// DELIMITER command of the command-line client, so procedure files read the
// same here and in `mariadb < file.sql`.
#include <QString>
#include <QStringList>

struct SqlStatement {
    QString text;
    int line = 0;   // line of the file where the statement starts
};

QList<SqlStatement> splitSqlScript(const QString &script);

// A number book hands out every number of its range once, its last one
// included, and only the book covering a recorded number moves; then the
// same over seeded generated books.
#include "numbering/entorno_numeracion.h"

#include <random>

using numtest::EntornoNumeracion;

namespace {

class Libros : public EntornoNumeracion {
protected:
    // The book's proposal for letter A, and the box when there is none.
    QString Propone(const QString& tc)
    {
        QString suc, num, letra = "A", tope;
        bool modifica = false;
        ast::Obtener_Nro_Comprobante_Contable(tc, suc, num, letra, modifica, QString(), QString(), tope);
        return num;
    }
    // Records the voucher number `numero` as the stock writer does: the
    // number after it, in either mode.
    void Registra(const QString& tc, long numero, bool sentencia)
    {
        QString letra = "A", sql;
        ast::ActualizaNumeracionComprobante(tc, "STOCK", "0001", QStringLiteral(" %1").arg(numero + 1), letra,
                                            sentencia, sql);
        if (sentencia && !sql.trimmed().isEmpty())
            Ejecuta(sql);
    }
    QString Aviso(const char* tc)
    {
        return QStringLiteral("Todos los talonarios del comprobante %1 se encuentran utilizados").arg(tc);
    }
};

TEST_F(Libros, HandWorkedBooks)
{
    // ZH, one book of 1 to 3: 1, 2, 3, then the box.
    Libro("ZH", 1, "A", "1", "1", "3", "0");
    for (const long n : {1, 2, 3}) {
        EXPECT_EQ(Propone("ZH"), QStringLiteral("%1").arg(n, 8, 10, QChar(u'0')));
        Registra("ZH", n, n == 2);
    }
    EXPECT_EQ(Ultimo("ZH", 1), "4");
    dlg().expectMsgBox(Aviso("ZH"));
    EXPECT_EQ(Propone("ZH"), "");
    dlg().verifyDone();

    // Two books of 1 to 3 and 4 to 6: the voucher of 3 moves the first book
    // past its range and leaves the second at 4.
    Libro("ZG", 1, "A", "1", "1", "3", "3");
    Libro("ZG", 2, "A", "1", "4", "6", "4", {}, true);
    EXPECT_EQ(Propone("ZG"), "00000003");
    Registra("ZG", 3, true);
    EXPECT_EQ(QStringList({Ultimo("ZG", 1), Ultimo("ZG", 2)}), QStringList({"4", "4"}));
    EXPECT_EQ(Propone("ZG"), "00000004");

    // ZJ: books of 1 to 100 (next 30) and 101 to 200 (next 150), the last
    // proposal from book 2. A typed number moves the book covering it, and
    // a number no book covers moves none.
    struct Caso {
        long tecleado;
        const char *libro1, *libro2;
    };
    const Caso casos[] = {
        {250, "30", "150"},  // no book covers 250
        {0, "30", "150"},
        {120, "30", "150"},  // book 2 never moves backwards
        {160, "30", "161"},
        {100, "101", "161"},  // book 1's last number: book 1 is used up
    };
    Libro("ZJ", 1, "A", "1", "1", "100", "30");
    Libro("ZJ", 2, "A", "1", "101", "200", "150", {}, true);
    for (const bool sentencia : {false, true})
        for (const Caso& c : casos) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.tecleado).arg(sentencia).toStdString());
            if (&c == casos) {
                Ejecuta("UPDATE V_TA_CPTE SET A_ULTIMO_NRO = 30 WHERE CODIGO = 'ZJ' AND Talonario = 1");
                Ejecuta("UPDATE V_TA_CPTE SET A_ULTIMO_NRO = 150 WHERE CODIGO = 'ZJ' AND Talonario = 2");
            }
            ast::gTalonario = 2;
            Registra("ZJ", c.tecleado, sentencia);
            EXPECT_EQ(QStringList({Ultimo("ZJ", 1), Ultimo("ZJ", 2)}), QStringList({c.libro1, c.libro2}));
        }
    EXPECT_EQ(Propone("ZJ"), "00000161");
}

// Sales as their window makes them: each number drawn with verification
// and recorded in the sale's batch as it saves; then the books' counters
// (book, A, B, X). Books of letter A of 1 to 1000 from 10 but for `otros`.
TEST_F(Libros, SalesDrawFromABookOfTheirBranchAndLetterAndMoveIt)
{
    const QString rm = "X_SUC_DEFAULT = 1, X_NRO_DESDE = %1, X_NRO_HASTA = %2, X_ULTIMO_NRO = %3";
    const QString b = "B_SUC_DEFAULT = 1, B_NRO_DESDE = 1, B_NRO_HASTA = 1000, B_ULTIMO_NRO = 20";
    const QString ot = rm.arg(1).arg(99999999).arg(12), demo = "A_ULTIMO_NRO = 301, " + QString(b).replace("20", "301");
    const QString contadores = "SELECT Talonario, A_ULTIMO_NRO, B_ULTIMO_NRO, X_ULTIMO_NRO FROM V_TA_CPTE WHERE "
                               "CODIGO = '%1' ORDER BY Talonario";
    const struct Caso {
        const char *nombre, *tc;
        QList<QStringList> libros, ventas;  // letters, branch, `otros`; branch and letter asked, id ("": the box)
        QStringList ultimos;
        const char* usuario = "sucot = '0001', letot = 'B'";
    } casos[] = {
        {"a book moved to a new pad, its counter below the range", "RM", {{"X", "1", rm.arg(101).arg(200).arg(57)}},
         {{"", "X", "000100000101X"}, {"", "X", "000100000102X"}}, {"1|10|<null>|103"}},
        {"a book without a first number", "RM", {{"X", "1", "X_SUC_DEFAULT = 1, X_NRO_HASTA = 200, X_ULTIMO_NRO = 57"}},
         {{"", "X", "000100000057X"}, {"", "X", "000100000058X"}}, {"1|10|<null>|59"}},
        {"a new book of 501 to 1000", "RM", {{"X", "1", rm.arg(501).arg(1000).arg(0)}}, {{"", "X", "000100000501X"}},
         {"1|10|<null>|502"}},
        {"one book per letter, B asked", "FC", {{"A", "1"}, {"B", "1", b}}, {{"0001", "B", "000100000020B"}},
         {"1|10|<null>|<null>", "2|10|21|<null>"}},
        {"one book per letter, the user's default letter B", "FC", {{"A", "1"}, {"B", "1", b}},
         {{"", "", "000100000020B"}}, {"1|10|<null>|<null>", "2|10|21|<null>"}},
        {"branch 2's book used up", "FC", {{"A", "1"}, {"A", "2", "A_NRO_HASTA = 100, A_ULTIMO_NRO = 101"}},
         {{"0002", "*A", ""}}, {"1|10|<null>|<null>", "2|101|<null>|<null>"}},
        {"one book per letter, the user's default letter B, the B book's A columns empty", "FC",
         {{"A", "1"}, {"B", "1", b + ", A_SUC_DEFAULT = 0, A_NRO_DESDE = NULL, A_NRO_HASTA = NULL, A_ULTIMO_NRO = NULL"}},
         {{"", "", "000100000020B"}}, {"1|10|<null>|<null>", "2|<null>|21|<null>"}},
        {"branch 1 without a B book, branch 3 without any", "FC",
         {{"A", "1"}, {"A,B", "2", "A_ULTIMO_NRO = 50, B_SUC_DEFAULT = 2, B_NRO_DESDE = 1, B_NRO_HASTA = 1000, B_ULTIMO_NRO = 60"}},
         {{"0001", "B", "000100000010A"}, {"0001", "*B", ""}, {"0003", "*A", ""}, {"0003", "A", ""}},
         {"1|11|<null>|<null>", "2|50|60|<null>"}},
        {"\"*\" branch and letter, the branch's book issuing A only", "FC", {{"A", "1"}}, {{"*0001", "*B", ""}},
         {"1|10|<null>|<null>"}},
        {"a book open to any number, 45 typed", "PR",
         {{"A", "1", "A_NRO_DESDE = 0, A_NRO_HASTA = 0, A_ULTIMO_NRO = 0, Modificanumeracion = 1"}},
         {{"", "A", "000100000001A", "45"}, {"", "A", "000100000046A"}}, {"1|47|<null>|<null>"}},
        {"letter B added, its counter empty", "FC", {{"A,B", "1", "B_SUC_DEFAULT = 1, B_NRO_DESDE = 1, B_NRO_HASTA = 1000"}},
         {{"0001", "*B", "000100000001B"}}, {"1|10|2|<null>"}},
        {"a stock book without a first number, its next ids taken", "AJP",
         {{"X", "1", "X_SUC_DEFAULT = 1, X_NRO_HASTA = 1000, X_ULTIMO_NRO = 60"}}, {{"", "X", "000100000062X"}},
         {"1|10|<null>|63"}},
        {"a work order of a seller whose default letter is B", "OT", {{"X", "NULL", ot}}, {{"", "", "000100000012X"}},
         {"1|10|<null>|13"}},
        {"the same, its book open to typed numbers", "OT", {{"X", "NULL", ot + ", Modificanumeracion = 1"}},
         {{"", "", "000100000012X"}}, {"1|10|<null>|13"}},
        {"letter B listed, never set up", "FC", {{"A,B", "1", "Modificanumeracion = 1"}}, {{"0001", "*B", ""}}, {"1|10|<null>|<null>"}},
        {"letter B of the branch by its A column", "FC", {{"A,B", "1", "B_NRO_DESDE = 1, B_NRO_HASTA = 1000, B_ULTIMO_NRO = 5"}},
         {{"0001", "*B", "000100000005B"}, {"*0001", "*B", "000100000006B"}}, {"1|10|7|<null>"}},
        {"a seller whose default branch is blank", "FC", {{"A,B", "1", demo}}, {{"", "", "000100000301A"}},
         {"1|302|301|<null>"}, "sucot = '    ', letot = NULL"},
        {"the same seller, letter B", "FC", {{"A,B", "1", demo}}, {{"", "", "000100000301B"}}, {"1|301|302|<null>"},
         "sucot = '    ', letot = 'B'"},
        {"a letter no book issues, no business unit", "FC", {{"A,B", "1", demo}}, {{"0001", "*E", ""}}, {"1|301|301|<null>"}},
        {"overlapping books", "FC", {{"A", "1", "A_NRO_HASTA = 99999999, A_ULTIMO_NRO = 500"}, {"A", "1", "A_NRO_DESDE = 501, A_ULTIMO_NRO = 0"}},
         {{"0001", "*A", "000100000500A"}, {"0001", "*A", "000100000501A"}, {"0001", "*A", "000100000502A"}},
         {"1|503|<null>|<null>", "2|0|<null>|<null>"}},
    };
    Ejecuta("DELETE FROM V_MV_STOCK WHERE TC = 'AJP'");
    Ejecuta("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE) VALUES ('AJP ', '000100000060X'), ('AJP ', '000100000061X')");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecuta(QStringLiteral("UPDATE TA_USUARIOS SET %1 WHERE NOMBRE = 'DEMO'").arg(c.usuario));
        for (int i = 0; i < c.libros.size(); ++i)
            Libro(c.tc, i + 1, c.libros[i][0], c.libros[i][1], "1", "1000", "10", c.libros[i].value(2), i > 0);
        for (const QStringList& v : c.ventas) {
            QString suc = v[0], num, letra = v[1], sql;
            bool modifica = false;
            if (v[2].isEmpty())
                dlg().expectMsgBox(Aviso(c.tc));
            Stock::Obtener_Nro_Comprobante(c.tc, suc, num, letra, modifica, true, {}, {}, false);
            EXPECT_EQ(num.isEmpty() ? suc : suc + num + letra, v[2]);
            if (!num.isEmpty() && v.size() > 3)
                num = v[3];
            if (!num.isEmpty())
                ast::ActualizaNumeracionComprobante(c.tc, "VENTAS", suc, QStringLiteral(" %1").arg(num.toLong() + 1),
                                                    letra, true, sql);
            if (!sql.trimmed().isEmpty())
                Ejecuta(sql);
        }
        EXPECT_EQ(Filas(contadores.arg(c.tc)), c.ultimos);
        dlg().verifyDone();
    }
}

// Seeded: types of one to three books of consecutive ranges with gaps
// between them, numbers typed outside every range now and then, each
// recorded in either mode. The proposals are every number of every range,
// in order, each once; then the box.
TEST_F(Libros, EveryNumberOfEveryBookOnceAndNothingElseMovesThem)
{
    std::mt19937 azar(51);
    const auto uno = [&](int n) { return int(azar() % unsigned(n)); };
    for (int t = 0; t < 12; ++t) {
        const QString tc = QStringLiteral("Q%1").arg(QChar(u'A' + t));
        QList<long> esperados, fuera;
        long desde = 1 + uno(3);
        const int libros = 1 + uno(3);
        for (int l = 1; l <= libros; ++l) {
            const long hasta = desde + uno(5);
            Libro(tc, l, "A", "1", QString::number(desde), QString::number(hasta),
                  QString::number(l == 1 && desde == 1 && uno(2) ? 0 : desde), {}, l > 1);
            for (long n = desde; n <= hasta; ++n)
                esperados << n;
            fuera << hasta + 1;  // the gap after the book
            desde = hasta + 2 + uno(2);
        }
        fuera << desde + 50;
        QList<long> dados;
        for (int vuelta = 0; vuelta < 80 && dados.size() < esperados.size(); ++vuelta) {
            if (uno(4) == 0) {
                ast::gTalonario = std::int16_t(1 + uno(libros));
                Registra(tc, fuera[uno(int(fuera.size()))], uno(2));
                continue;
            }
            const QString n = Propone(tc);
            if (n.isEmpty())
                break;
            dados << n.toLong();
            Registra(tc, n.toLong(), uno(2));
        }
        SCOPED_TRACE(tc.toStdString());
        EXPECT_EQ(dados, esperados);
        if (dados.size() == esperados.size()) {
            dlg().expectMsgBox(Aviso(qPrintable(tc)));
            EXPECT_EQ(Propone(tc), "");
        }
        dlg().verifyDone();
    }
}

}  // namespace

#include "core/parametros.h"

#include "platform/legacy/strings.h"

using namespace legacy;

namespace ModGlobal {

namespace {

// The suite writes the database name as the password when the real one is
// to be taken from the user table. An empty password stays empty (also when
// the database name is empty).
void PonPassword(ParametrosConexion& p, const QString& valor)
{
    p.PasswordTexto = valor;
    if (!valor.isEmpty() && StrComp(valor, p.DbName, vbTextCompare) == 0)
        p.Password = kPasswordDeTabla;
    else
        p.Password = valor;
}

}  // namespace

QString ValorParametro(const QString& linea, const QString& clave, const QString& siFalta)
{
    const long p = InStr(linea, clave, vbTextCompare);
    if (p == 0)
        return siFalta;

    const long inicio = p + Len(clave);
    const long fin = InStr(p, linea, QStringLiteral(";"));
    // Shortcuts and scripts written by hand often end without the last ";":
    // the last value then runs to the end of the text, whatever its key
    // (the suite's own writers always close it).
    const QString valor = fin == 0 ? Mid(linea, inicio) : Mid(linea, inicio, fin - inicio);
    return Trim(Replace(valor, QStringLiteral("="), QString()));
}

ParametrosConexion LeeParametrosConexion(const QString& linea, const ParametrosConexion& previos)
{
    ParametrosConexion p = previos;
    p.erroresSinCierre = 0;
    // A key other than the additional parameter (which writers may put last)
    // with no ";" after it is counted.
    const auto lee = [&](const QString& clave, const QString& siFalta = {}) {
        const long en = InStr(linea, clave, vbTextCompare);
        if (en > 0 && InStr(en, linea, QStringLiteral(";")) == 0)
            ++p.erroresSinCierre;
        return ValorParametro(linea, clave, siFalta);
    };
    p.ParametroAdicional = ValorParametro(linea, QStringLiteral("@ParametroAdicional"));
    p.Menu = lee(QStringLiteral("@Menu"));
    p.Servidor = lee(QStringLiteral("@Server"));
    p.DbName = lee(QStringLiteral("@DbName"));
    p.Usuario = lee(QStringLiteral("@Usuario"));
    p.UsuarioLogeado = lee(QStringLiteral("@UsuarioLogeado"), Trim(p.Usuario));
    if (Trim(p.UsuarioLogeado).isEmpty())
        p.UsuarioLogeado = Trim(p.Usuario);
    if (InStr(linea, QStringLiteral("@Password"), vbTextCompare) > 0)
        PonPassword(p, lee(QStringLiteral("@Password")));
    p.Caja = lee(QStringLiteral("@Caja"), QStringLiteral("1"));
    return p;
}

ParametrosConexion ParametrosDeValores(const QString& servidor, const QString& base, const QString& usuario,
                                       const QString& clave)
{
    ParametrosConexion p;
    p.Servidor = Trim(servidor);
    p.DbName = Trim(base);
    p.Usuario = Trim(usuario);
    p.UsuarioLogeado = p.Usuario;
    PonPassword(p, clave);
    p.Caja = QStringLiteral("1");
    return p;
}

}  // namespace ModGlobal

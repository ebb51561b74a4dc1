// The demo organisation's wider team and a personal demo account.
#include "fake_service.h"

namespace quillory::fake {

void seedTeamMembers(FakeService &svc)
{
    // Members without an account of their own: with the five accounts the
    // organisation has 23 members, one of them (an account) pending.
    static const char *const kNames[][2] = {{"Kanya Boonmee", "kanya.b"}, {"Liam Walsh", "liam.walsh"},
        {"Niran Chaiyo", "niran.c"}, {"Sofia Romano", "sofia.r"}, {"Thanawat Sukjai", "thanawat.s"},
        {"Emma Schulz", "emma.schulz"}, {"Pornthip Kaewta", "pornthip.k"}, {"Hiro Tanaka", "hiro.t"},
        {"Wanida Phrom", "wanida.p"}, {"Lucas Meyer", "lucas.m"}, {"Chayut Wong", "chayut.w"}, {"Mei Lin", "mei.lin"},
        {"Somsak Rattana", "somsak.r"}, {"Anna Novak", "anna.n"}, {"Krit Jaidee", "krit.j"},
        {"Olivia Brown", "olivia.b"}, {"Supaporn Dee", "supaporn.d"}, {"Jonas Berg", "jonas.b"}};
    int day = 1;
    for (const auto &n : kNames) {
        svc.addMember(
            {{"name", QString::fromUtf8(n[0])}, {"email", QString::fromUtf8(n[1]) + QStringLiteral("@quillory.local")},
                {"role", "MEMBER"}, {"status", "active"},
                {"createdAt",
                    QStringLiteral("2026-%1-%2T09:00:00Z")
                        .arg(1 + day % 11, 2, 10, QLatin1Char('0'))
                        .arg(1 + day % 27, 2, 10, QLatin1Char('0'))}});
        day += 3;
    }
}

QString seedPersonalAccount(FakeService &svc)
{
    // Signed in through the browser only: no password, so deleting the
    // account asks for its e-mail address.
    return svc.addUser(QStringLiteral("solo@quillory.local"), QString(), QStringLiteral("Mali Solo"));
}

} // namespace quillory::fake

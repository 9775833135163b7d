#include "ui/home/ShopPage.h"

#include "db/GameDataMan.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

void ShopPage::Load(Engine::FieldReader& f) {
    ReadComp(f, "sideText", sideText);
}

void ShopPage::Init() {
    ShowSide(true);
    OnChangeToggle();
    RefreshUpgradeHint();
}

void ShopPage::ShowSide(bool survivor) {
    _isSurvivor = survivor;
    if (sideText)
        sideText->SetText(survivor ? "求生者" : "监管者");
}

void ShopPage::OnBtnSurvivorClick() {
    if (_isSurvivor)
        return;
    ShowSide(true);
    OnChangeToggle();
}

void ShopPage::OnBtnSupervisorClick() {
    if (!_isSurvivor)
        return;
    ShowSide(false);
    OnChangeToggle();
}

void ShopPage::OnChangeToggle() {}

void ShopPage::RefreshUpgradeHint() {}

bool ShopPage::OnCharacterSelect(int id) {
    DB::GameDataMan& data = DB::GameDataMan::Instance();
    const auto& owned = _isSurvivor ? data.survivorDic : data.hitmanDic;
    if (!owned.count(id))
        return false;
    if (_isSurvivor) {
        data.curSurvivorId = id;
        data.survivorTry = DB::HeroTryInfo(0, 0);
    } else {
        data.curHitmanId = id;
        data.hitManTry = DB::HeroTryInfo(0, 0);
    }
    data.SaveCurSelectCharacter();
    // The ended trial is stored too, or it would come back at the next start.
    data.SaveTryInfo();
    return true;
}

}  // namespace Tovu::UI

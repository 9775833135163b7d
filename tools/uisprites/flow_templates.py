"""Writes the templates of the match HUD, the matching screen and the result views (one
consistent look: navy cards, gold titles, thumb-sized buttons): python3 flow_templates.py
<assets/UI folder>. Object references are written relative to each template's root."""
import json, sys
from pathlib import Path
OUT = Path(sys.argv[1]) if len(sys.argv) > 1 else Path("assets/UI")
NAVY="#1B2140"; CARD="#2C3570"; DIM="#0E1226D9"; GOLD="#FFC93C"; GREEN="#3CC46A"; ORANGE="#FF8A3D"
BLUE="#3AA0FF"; RED="#E8454B"; WHITE="#FFFFFF"; SOFT="#C9D2FF"; PANEL="UI/Common/panel"; BUTTON="UI/Common/button"
def rt(size=(100,100), pos=(0,0), amin=(0.5,0.5), amax=None, pivot=(0.5,0.5), stretch=False, **kw):
    if stretch:
        d={"type":"RectTransform","stretch":True}
        d.update(kw); return d
    d={"type":"RectTransform","anchorMin":list(amin),"anchorMax":list(amax or amin),"pivot":list(pivot),
       "sizeDelta":list(size),"anchoredPosition":list(pos)}
    d.update(kw); return d
def img(color=WHITE, sprite=None, border=None, ray=False, **kw):
    d={"type":"Image","color":color,"raycastTarget":ray}
    if sprite: d["sprite"]=sprite
    if border: d["border"]=border; d["imageType"]="Sliced"
    if "fillAmount" in kw: d["imageType"]="Filled"; d.setdefault("fillMethod","Horizontal")
    d.update(kw); return d
def txt(text, size=32, color=WHITE, align="MiddleCenter", outline=None, **kw):
    d={"type":"Text","text":text,"fontSize":size,"color":color,"alignment":align}
    if outline: d["outlineColor"]=outline; d["outlineWidth"]=3
    d.update(kw); return d
def node(name, comps, children=None, active=True):
    d={"name":name,"components":comps}
    if not active: d["active"]=False
    if children: d["children"]=children
    return d
def label(text, size=36, color=WHITE, outline=NAVY):
    return node("Label",[rt(stretch=True), txt(text,size,color,outline=outline)])
def button(name, text, color, size, pos, amin=(0.5,0.5), tsize=38, active=True):
    return node(name,[rt(size,pos,amin), img(color,BUTTON,[20,20,20,20],ray=True),
                      {"type":"Button","pressed":{"color":"#D0D0D0"},"disabled":{"color":"#9A9A9A"}}],
                [label(text,tsize)], active)
def card(name, size, pos=(0,0), color=CARD, children=None, amin=(0.5,0.5), extra=None, active=True):
    comps=[rt(size,pos,amin), img(color,PANEL,[24,24,24,24])]+(extra or [])
    return node(name, comps, children, active)
ENGINE={"RectTransform","Image","Text","Button","CanvasGroup","Canvas","GesturePulse","TextMatching","MatchingIcon","WarningEdge"}
NOTREF={"type","joystickType","text"}
def fix(n, path):
    for c in n.get("components",[]):
        if c["type"] in ENGINE: continue
        for k,v in list(c.items()):
            if k in NOTREF: continue
            def f(x):
                if not isinstance(x,str) or x.startswith("UI/"): return x
                if x.startswith("/"): return x[1:]
                return path+"/"+x if path and x else x
            if isinstance(v,str): c[k]=f(v)
            elif isinstance(v,list) and v and isinstance(v[0],str): c[k]=[f(x) for x in v]
    for ch in n.get("children",[]):
        fix(ch, (path+"/" if path else "")+ch["name"])
def save(path, d):
    fix(d, "")
    p=OUT/path; p.parent.mkdir(parents=True,exist_ok=True)
    p.write_text(json.dumps(d,ensure_ascii=False,indent=1)+"\n")

# ---------------- GameUIPanel ----------------
slots=[]
for i in range(4):
    slots.append(node(f"Slot{i}",[rt((60,60),(96+i*64,0),(0,0.5),pivot=(0,0.5)), img("#FFFFFF40","UI/BaseView/Sprites/key")],
                      [node("Fill",[rt(stretch=True), img(GOLD,"UI/BaseView/Sprites/key",fillAmount=0)])]))
icons=[node(f"Icon{i}",[rt((60,60),(-20-(3-i)*64,0),(1,0.5),pivot=(1,0.5)), img(WHITE,"UI/BaseView/Sprites/status_0")]) for i in range(4)]
countin=[node(n,[rt((400,300),(0,60)), txt(t,220 if len(t)==1 else 150,GOLD,outline=NAVY,outlineWidth=8)]) for n,t in [("N3","3"),("N2","2"),("N1","1"),("Go","开始!")]]
guide_pages=lambda title, lines: [
    node("Title",[rt((560,80),(0,330)), txt(title,48,GOLD,outline=NAVY)]),
]+[card(f"Image{i+1}",(560,150),(0,190-i*170),"#3A4590",[node("Text",[rt(stretch=True), txt(l,34,WHITE,wrap=True)])]) for i,l in enumerate(lines)]
def guide(name, title, lines):
    pages=guide_pages(title, lines)
    return node(name,[rt(stretch=True), img(DIM,ray=True),
                     {"type":"GameGuide","image1":"UIRoot/Image1","image2":"UIRoot/Image2","image3":"UIRoot/Image3","UIRoot":"UIRoot","button":"UIRoot/Button"}],
        [card("UIRoot",(640,860),(0,0),CARD,pages+[button("Button","我知道了",GREEN,(400,100),(0,-340))])],active=False)
hud = node("GameUIPanel",[rt(stretch=True),
    {"type":"GameUIPanel","countDown":"TopBar/Clock","characterStatus":"TopBar/Status","keyStatus":"TopBar/KeyBar",
     "warningEdge":"WarningEdge","skillButton":"SkillButton","openBoxPanel":"OpenBoxPanel","keyItem":"KeyItem",
     "readyCountDown":"ReadyCountDown","gameRadarSurvivor":"RadarSurvivor","gameRadarHitman":"RadarHitman",
     "guideMesage":"GuideMessage","gudieGesture":"Gesture","survivorGuide":"SurvivorGuide","hitmanGuide":"HitmanGuide"}],
 [
  node("WarningEdge",[rt(stretch=True), img("#E8454B00","UI/Common/ring",[40,40,40,40]), {"type":"WarningEdge"}],active=False),
  node("TopBar",[rt((-24,180),(0,-12),(0,1),(1,1),(0.5,1)), img("#14183AB3",PANEL,[24,24,24,24])],[
     node("KeyBar",[rt((360,80),(0,44),(0,0),pivot=(0,0.5)), {"type":"KeyStatus","keyFill":[f"Slot{i}/Fill" for i in range(4)]}],
          [node("Label",[rt((80,60),(14,0),(0,0.5),pivot=(0,0.5)), txt("钥匙",32,SOFT)])]+slots),
     node("Clock",[rt((220,84),(0,-10),(0.5,1),pivot=(0.5,1)), img(NAVY,PANEL,[24,24,24,24]),
                   {"type":"CountDown","countDownText":"Time","countDownTextWarning":"Warning","endAnim":"/TimeEnd"}],
          [node("Time",[rt(stretch=True), txt("01:30",52,WHITE,outline=NAVY)]),
           node("Warning",[rt(stretch=True), txt("01:30",52,RED)],active=False)]),
     node("Status",[rt((300,80),(0,44),(1,0),pivot=(1,0.5)),
                    {"type":"CharacterStatus","statusIcons":[f"Icon{i}" for i in range(4)],
                     "statSp":[f"UI/BaseView/Sprites/status_{i}" for i in range(4)]}], icons),
  ]),
  node("GuideMessage",[rt((660,96),(0,-212),(0.5,1),pivot=(0.5,1)), {"type":"CanvasGroup","alpha":0,"blocksRaycasts":False},
                       {"type":"GuideMesage","message":"Text"}],
       [node("Back",[rt(stretch=True), img("#14183ACC",PANEL,[24,24,24,24])]),
        node("Text",[rt(stretch=True), txt("",36,GOLD,outline=NAVY)])],active=False),
  node("Joystick",[rt((280,280),(190,230),(0,0)), img("#14183A59","UI/Common/circle",ray=True),
                   {"type":"JoyBtn","handle":"Handle","handleRange":1,"joystickType":"Floating"}],
       [node("Ring",[rt(stretch=True), img("#FFFFFFCC","UI/Common/ring")]),
        node("Handle",[rt((120,120)), img("#FFFFFFD9","UI/Common/circle")])]),
  node("Gesture",[rt((420,110),(250,420),(0,0)), {"type":"GesturePulse"}],
       [card("Back",(420,110),(0,0),"#14183ACC"),
        node("Text",[rt(stretch=True), txt("按住摇杆滑动来移动",34,WHITE,outline=NAVY)])],active=False),
  node("SkillButton",[rt((170,170),(-150,230),(1,0)), img("#FFFFFF30","UI/Common/circle")],active=False),
  node("RadarSurvivor",[rt((200,200),(-130,-300),(1,1)), img("#14183AB3","UI/Common/circle")],active=False),
  node("RadarHitman",[rt((200,200),(-130,-300),(1,1)), img("#14183AB3","UI/Common/circle")],active=False),
  node("OpenBoxPanel",[rt(stretch=True), img(DIM,ray=True),
       {"type":"OpenBoxPanel","pointer":"Card/Dial/Pointer","curOpenPercent":"Card/Percent","stopButton":"Card/StopBtn"}],
       [card("Card",(600,640),(0,0),CARD,[
           node("Title",[rt((540,80),(0,250)), txt("开启宝箱",46,GOLD,outline=NAVY)]),
           node("Dial",[rt((300,300),(0,60)), img(NAVY,"UI/Common/circle")],
                [node("Pointer",[rt((16,140),(0,0),pivot=(0.5,0)), img(GOLD)])]),
           node("Percent",[rt((300,70),(0,-140)), txt("0%",48,WHITE)]),
           button("StopBtn","停!",ORANGE,(360,100),(0,-240))])],active=False),
  node("ReadyCountDown",[rt(stretch=True), {"type":"ReadyCountDown","elements":["N3","N2","N1","Go","Flash"]}],
       countin+[node("Flash",[rt((720,720),(0,60)), img("#FFFFFF","UI/Common/circle")])]),
  node("TimeEnd",[rt(stretch=True), {"type":"TimeEndAnim","Bg":"Bg","animRoot":"AnimRoot","clock":"AnimRoot/Clock","flashRoot":"AnimRoot/Flash"}],
       [node("Bg",[rt(stretch=True), img("#0E1226B3",fillAmount=0)]),
        node("AnimRoot",[rt((600,400))],[
            node("Flash",[rt((420,420)), img("#FFC93C80","UI/Common/ring")]),
            node("Clock",[rt((260,260),(0,30)), img(RED,"UI/Common/circle")],[node("Label",[rt(stretch=True), txt("时间到",64,WHITE,outline=NAVY)])]),
            node("Sub",[rt((560,80),(0,-150)), txt("比赛结束",40,GOLD,outline=NAVY)])])],active=False),
  guide("SurvivorGuide","求生者玩法",["寻找宝箱，收集四把钥匙","钥匙集齐后大门开启","从大门逃脱，小心杀手！"]),
  guide("HitmanGuide","监管者玩法",["你将扮演杀手","找到并击倒所有求生者","在时间结束前阻止他们逃脱"]),
  node("KeyItem",[rt((72,72),(0,0),(0,0)), img(GOLD,"UI/BaseView/Sprites/key"),
                  {"type":"KeyItem","flyOutTime":0.25,"flyTime":0.6,"minFlyOutDistance":60,"maxFlyOutDistance":120,
                   "startSize":[1.4,1.4,1],"endSize":[0.85,0.85,1]}],active=False),
 ])
save("BaseView/GameUIPanel.json", hud)

# ---------------- MatchingPanel ----------------
items=[]
for i in range(5):
    items.append(card(f"Item{i}",(640,112),(0,330-i*128),"#3A4590",[
        node("Identity",[rt((72,72),(60,0),(0,0.5)), img(WHITE,"UI/BaseView/Sprites/side_unknown")]),
        node("Name",[rt((300,60),(130,0),(0,0.5),pivot=(0,0.5)), txt("",34,WHITE,"MiddleLeft")],active=False),
        node("Matching",[rt((340,60),(130,0),(0,0.5),pivot=(0,0.5)), txt("正在寻找玩家...",32,SOFT,"MiddleLeft"),{"type":"TextMatching"}]),
        node("Spinner",[rt((64,64),(-60,0),(1,0.5)), img(GOLD,"UI/Common/ring"),{"type":"MatchingIcon"}]),
        node("RankIcon",[rt((72,72),(-60,0),(1,0.5))],[node("Level",[rt((60,24),(0,-40))])],active=False)],
        extra=[{"type":"InfoItem","rankIcon":"RankIcon","rankLevel":"RankIcon/Level","Bg":"","playerName":"Name",
                "matching":"Matching","playerIdentity":"Identity","matchingIcon":"Spinner",
                "AIBg":PANEL,"playerBg":PANEL,"unknowSp":"UI/BaseView/Sprites/side_unknown",
                "survivorSp":"UI/BaseView/Sprites/side_survivor","HitmanSp":"UI/BaseView/Sprites/side_hitman"}]))
for it in items:
    it["components"][-1]["Bg"]=None
matching=node("MatchingPanel",[rt(stretch=True), img(NAVY,ray=True),
    {"type":"MatchingPanel","tips":"TipsCard/Tips","infoItems":[f"Items/Item{i}" for i in range(5)],"newBeeRoot":"NewBee","normalRoot":"Normal"}],
  [node("Title",[rt((640,100),(0,-120),(0.5,1)), txt("匹配中",64,GOLD,outline=NAVY)]),
   node("NewBee",[rt((640,70),(0,-200),(0.5,1))],[node("Text",[rt(stretch=True), txt("新手教学 · 熟悉操作",36,SOFT)])]),
   node("Normal",[rt((640,70),(0,-200),(0.5,1))],[node("Text",[rt(stretch=True), txt("排位赛 · 1 名监管者 对 4 名求生者",36,SOFT)])]),
   node("Items",[rt((640,660),(0,10))],items),
   card("TipsCard",(640,150),(0,150),"#3A4590",[
       node("Head",[rt((200,40),(24,-14),(0,1),pivot=(0,1)), txt("小贴士",30,GOLD,"MiddleLeft")]),
       node("Tips",[rt((590,90),(0,-16)), txt("",30,WHITE,"MiddleLeft",wrap=True)])],amin=(0.5,0))])
save("BaseView/MatchingPanel.json", matching)

# ---------------- WinPanel ----------------
def result_head(title, color):
    return [node("LeftEdge",[rt((120,40),(-250,400)), img(color,BUTTON,[20,20,20,20])]),
            node("RightEdge",[rt((120,40),(250,400)), img(color,BUTTON,[20,20,20,20])]),
            node("Title",[rt((420,120),(0,400)), img(color,BUTTON,[20,20,20,20])]),
            node("TitleText",[rt((420,120),(0,404)), txt(title,72,WHITE,outline=NAVY)])]
stars=[node(f"Star{i+1}",[rt((96,96) if i!=1 else (128,128),((i-1)*120,290 if i!=1 else 310)), img(WHITE,"UI/BaseView/Sprites/star")]) for i in range(3)]
def block(name, line):
    return node(name,[rt((560,150),(0,-90))],[
        node("Line",[rt((560,60),(0,40)), txt(line,36,WHITE)]),
        node("Gem",[rt((56,56),(-60,-30)), img("#6FE3FF","UI/Common/circle")]),
        node("Diamond",[rt((200,60),(80,-30)), txt("0",44,"#6FE3FF","MiddleLeft",outline=NAVY)])])
win=node("WinPanel",[rt(stretch=True), img(DIM,ray=True),
   {"type":"WinPanel","panelRoot":"PanelRoot","uiRoot":"PanelRoot/UiRoot","title":"PanelRoot/Title","titleText":"PanelRoot/TitleText",
    "rewardBtn":"PanelRoot/RewardBtn","coinRoot":"PanelRoot/CoinRoot","rightEdge":"PanelRoot/RightEdge","leftEdge":"PanelRoot/LeftEdge",
    "star1":"PanelRoot/Star1","star2":"PanelRoot/Star2","star3":"PanelRoot/Star3","survivorRoot":"PanelRoot/SurvivorRoot",
    "supervisorRoot":"PanelRoot/SupervisorRoot","rankIcon":"PanelRoot/UiRoot/RankIcon","rankLevel":"PanelRoot/UiRoot/RankLevel",
    "textCoinCount":"PanelRoot/CoinRoot/Count","textSurvivorDiamond":"PanelRoot/SurvivorRoot/Diamond",
    "textSupervisorDiamond":"PanelRoot/SupervisorRoot/Diamond","survivorGetKeyText":"PanelRoot/SurvivorRoot/Line",
    "supervisorKillText":"PanelRoot/SupervisorRoot/Line","rankBonus":"PanelRoot/UiRoot/RankBonus",
    "sonGuideButton":"PanelRoot/SonGuideBtn","doubleRewardBtn":"PanelRoot/RewardBtn/DoubleBtn",
    "singleRewardBtn":"PanelRoot/SingleBtn","doubleGetBtn":"PanelRoot/DoubleGetBtn"}],
  [card("PanelRoot",(660,960),(0,0),CARD, result_head("胜 利",GOLD)+stars+[
      node("UiRoot",[rt((600,120),(0,170))],[
          node("RankIcon",[rt((100,100),(-200,0))]), node("RankLevel",[rt((80,30),(-200,-50))]),
          node("RankBonus",[rt((380,60),(60,0)), txt("段位加成:0%",36,SOFT)])]),
      node("CoinRoot",[rt((560,100),(0,50))],[
          node("Coin",[rt((64,64),(-60,0)), img(GOLD,"UI/Common/circle")]),
          node("Count",[rt((240,80),(100,0)), txt("0",56,GOLD,"MiddleLeft",outline=NAVY)])]),
      block("SurvivorRoot","获得钥匙数:0"), block("SupervisorRoot","击杀人数:0"),
      button("SonGuideBtn","领取奖励",GREEN,(420,110),(0,-330),tsize=42),
      button("SingleBtn","直接领取",BLUE,(260,110),(-160,-330)),
      node("RewardBtn",[rt((300,110),(150,-330))],[button("DoubleBtn","看视频 双倍",ORANGE,(300,110),(0,0))]),
      button("DoubleGetBtn","双倍领取",ORANGE,(420,110),(0,-330),tsize=42,active=False)])])
save("InnerView/WinPanel.json", win)

# ---------------- LosePanel ----------------
lose=node("LosePanel",[rt(stretch=True), img(DIM,ray=True),
   {"type":"LosePanel","panelRoot":"PanelRoot","uiRoot":"PanelRoot/UiRoot","title":"PanelRoot/Title","titleText":"PanelRoot/TitleText",
    "animRoot":"PanelRoot/AnimRoot","modPos":"PanelRoot/AnimRoot/ModPos","rightEdge":"PanelRoot/RightEdge","leftEdge":"PanelRoot/LeftEdge",
    "sweat":"PanelRoot/AnimRoot/Sweat","restartBtn":"PanelRoot/UiRoot/RestartBtn","endButton":"PanelRoot/UiRoot/EndButton",
    "platform":"PanelRoot/AnimRoot/Platform","survivorPlatform":"UI/Common/circle","HitmanPlatform":"UI/Common/circle"}],
  [card("PanelRoot",(660,960),(0,0),CARD, result_head("失 败","#7A7F99")+[
      node("AnimRoot",[rt((560,460),(0,70))],[
          node("Platform",[rt((300,90),(0,-150)), img("#3A4590","UI/Common/circle")]),
          node("ModPos",[rt((10,10),(0,-120)), {"type":"ModelView"}] if False else [rt((10,10),(0,-120))]),
          node("Sweat",[rt((70,90),(150,120)), img("#6FE3FF","UI/Common/circle")]),
          node("Hint",[rt((560,80),(0,-230)), txt("别灰心，再试一次！",38,SOFT)])]),
      node("UiRoot",[rt((600,260),(0,-300))],[
          button("RestartBtn","再来一局",GREEN,(420,110),(0,50),tsize=42),
          button("EndButton","返回主页",BLUE,(420,100),(0,-75))])])])
save("InnerView/LosePanel.json", lose)

# ---------------- RevivePanel ----------------
revive=node("RevivePanel",[rt(stretch=True), img(DIM,ray=True),
   {"type":"RevivePanel","title":"PanelRoot/Title","countDownFill":"PanelRoot/AnimRoot/Fill","textNumber":"PanelRoot/AnimRoot/Number",
    "animRoot":"PanelRoot/AnimRoot","panelRoot":"PanelRoot","rightEdge":"PanelRoot/RightEdge","leftEdge":"PanelRoot/LeftEdge",
    "mark":"PanelRoot/Mark","titleText":"PanelRoot/TitleText","giveupBtn":"PanelRoot/GiveupBtn","reviveBtn":"PanelRoot/ReviveBtn"}],
  [card("PanelRoot",(640,820),(0,0),CARD, result_head("复 活",ORANGE)+[
      node("AnimRoot",[rt((300,300),(0,110))],[
          node("Back",[rt(stretch=True), img(NAVY,"UI/Common/circle")]),
          node("Fill",[rt(stretch=True), img(ORANGE,"UI/Common/ring",fillAmount=1,fillMethod="Radial360")]),
          node("Number",[rt(stretch=True), txt("15",110,WHITE,outline=NAVY)])]),
      node("Mark",[rt((70,70),(170,230)), img(GOLD,"UI/Common/circle")]),
      button("ReviveBtn","看视频复活",ORANGE,(420,110),(0,-170),tsize=42),
      button("GiveupBtn","放弃",BLUE,(300,96),(0,-300))])])
save("InnerView/RevivePanel.json", revive)
print("flow templates written under", OUT)

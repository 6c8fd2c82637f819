"""Widgets of the hand-laid screens: each call gives one object of an
object-tree file (see platform/content/object_tree.h), placed by a
rectangle in canvas units of the 1080 x 1920 reference screen.

Buttons, panels and marks take their faces from the shared interface
atlas through an AtlasedSpriteBinder; every label a player reads is a
LocalizedText key, so no layout carries a text of its own.

The shared builders below the widgets are the parts more than one tool
lays out the same way (popup bodies, timelines, lists, scroll rectangles,
the text tables): one place decides how they are wired, so a fix reaches
every screen that has one."""
import hashlib
import json
from pathlib import Path

UI_ATLAS = "Assets/Contents/Local/Art/Atlas_UI_Common"
REFERENCE = [1080, 1920]

WHITE = [1, 1, 1, 1]
INK = [0.22, 0.16, 0.12, 1]        # text on light faces
CREAM = [1, 0.96, 0.86, 1]         # text on dark faces
GOLD = [1, 0.86, 0.42, 1]
SHADE = [0, 0, 0, 0.72]            # the dimmed backing behind a popup
CLEAR = [1, 1, 1, 0]


def guid(address):
    return hashlib.sha256(address.encode()).hexdigest()[:32]


def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform",
            "fields": {"m_anchorMin": list(anchor_min), "m_anchorMax": list(anchor_max),
                       "m_anchoredPosition": list(pos), "m_sizeDelta": list(size), "m_pivot": list(pivot)}}


def at(x, y, w, h):
    """A rectangle of w x h whose centre is (x, y) from the parent's centre."""
    return rect((0.5, 0.5), (0.5, 0.5), (x, y), (w, h))


def top(y, w, h, x=0):
    """A rectangle hanging y units below the parent's top edge."""
    return rect((0.5, 1), (0.5, 1), (x, -y), (w, h), (0.5, 1))


def fill(inset=0):
    return rect((0, 0), (1, 1), (0, 0), (-2 * inset, -2 * inset))


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


class Node:
    """An object under construction; `path` is its path from the file's root."""

    def __init__(self, path, rect_component, active=True):
        self.path = path
        self.name = path.rsplit("/", 1)[-1]
        self.components = [rect_component, {"type": "CanvasRenderer"}] if rect_component else []
        self.children = []
        self.active = active

    def child(self, name, rect_component, active=True):
        c = Node(self.path + "/" + name, rect_component, active)
        self.children.append(c)
        return c

    def add(self, type_name, **fields):
        comp = {"type": type_name}
        if fields:
            comp["fields"] = fields
        self.components.append(comp)
        return self

    def ref(self, component=None):
        return ref(self.path, component)

    def dump(self):
        node = {"name": self.name}
        if not self.active:
            node["active"] = False
        node["components"] = self.components
        if self.children:
            node["children"] = [c.dump() for c in self.children]
        return node


# --- widgets ---------------------------------------------------------------------


def image(node, color=WHITE, sprite=None, sliced=False, raycast=False):
    fields = {"m_color": color, "m_raycastTarget": raycast}
    if sliced:
        fields["m_type"] = 1
    node.add("Image", **fields)
    if sprite:
        node.add("AtlasedSpriteBinder",
                 m_atlasedSprite={"m_assetGUID": guid(UI_ATLAS), "m_subObjectName": sprite},
                 m_targetImage=node.ref("Image"))
    return node


def label(parent, name, r, key=None, size=40, color=INK, align=4, text=""):
    node = parent.child(name, r)
    node.add("Text", m_color=color, m_raycastTarget=False, m_text=text, m_fontSize=size, m_alignment=align)
    if key:
        node.add("LocalizedText", m_key=key)
    return node


def panel(parent, name, r, sprite="T_GUI_Panel_Popup", color=WHITE, active=True, raycast=True):
    node = parent.child(name, r, active)
    image(node, color, sprite, sliced=True, raycast=raycast)
    return node


BUTTON_SPRITES = {"green": "T_GUI_Button_Green", "blue": "T_GUI_Button_Blue", "yellow": "T_GUI_Button_Yellow",
                  "red": "T_GUI_Button_Red", "grey": "T_GUI_Button_Disabled"}


def button(parent, name, r, key=None, style="blue", size=38, icon=None, active=True, icon_size=56):
    node = parent.child(name, r, active)
    image(node, WHITE, BUTTON_SPRITES[style], sliced=True, raycast=True)
    node.add("Button")
    if key:
        label(node, "Label", fill(8), key, size, CREAM if style in ("blue", "red", "green") else INK)
    if icon:
        icon_node = node.child("Icon", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (icon_size, icon_size)))
        image(icon_node, WHITE, icon)
    return node


UI_SOUNDS = "Assets/Contents/Remote/Sounds/UI/"


def with_button_sounds(node):
    """Every button under `node` is heard when pressed."""
    if any(c["type"] == "Button" for c in node.components):
        node.add("ButtonSoundBehaviour", m_audioClip={"asset": UI_SOUNDS + "ui_button"})
    for child in node.children:
        with_button_sounds(child)


def with_popup_sounds(root):
    """A popup is heard as it opens, and its buttons as they are pressed."""
    root.add("SoundPlay_UICtrl", Clip={"asset": UI_SOUNDS + "ui_popup_open"})
    with_button_sounds(root)
    return root


# The letters a typed field takes, per interface language: names (digits and
# letters of the language's scripts) or free text (with blanks and marks).
NAME_LETTERS = {}
TEXT_LETTERS = {"m_filter_EN": 512, "m_filter_KO": 7680, "m_filter_JP": 16769536, "m_filter_CN": 134087168}


def input_field(field, text, letters=None):
    """Makes `field` a text input shown by `text`, guarded by the language
    filter of `letters` (NAME_LETTERS unless told)."""
    field.add("InputField", m_textComponent=text.ref("Text"))
    field.add("PomeloUnicodeChecker", m_inputField=field.ref("InputField"), **(letters or NAME_LETTERS))
    return field


def icon(parent, name, r, sprite=None, color=WHITE, active=True):
    """An image: a sprite of the interface atlas, or one the screen's code
    sets (drawn in white so the sprite shows as it is)."""
    node = parent.child(name, r, active)
    image(node, color, sprite)
    return node


def red_dot(parent, active=False):
    node = parent.child("RedDot", rect((1, 1), (1, 1), (-6, -6), (34, 34)), active)
    image(node, [0.9, 0.15, 0.15, 1])
    return node


def screen_root(name, component_type, fields_fn, build, backing=SHADE, path=None):
    """The root every copy spawned at the top of a scene needs: full-screen
    rectangle, its own canvas, scaler and raycaster, the dimmed backing (which
    also takes the touches meant for what lies beneath) and the component."""
    root = Node(path or name, rect((0, 0), (1, 1)))
    root.add("Canvas")
    root.add("CanvasScaler", m_uiScaleMode=1, m_referenceResolution=REFERENCE)
    root.add("GraphicRaycaster")
    image(root, backing, raycast=True)
    named = build(root)
    root.add(component_type, **fields_fn(named))
    return root


def write(file, roots):
    doc = {"objects": [r.dump() for r in roots]}
    path = Path("content") / file
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(doc, indent=1, ensure_ascii=False) + "\n")


# --- shared builders ---------------------------------------------------------------


# The framework's automatic components the kit places: a scene's auto
# control must list each one, or it never initialises (and says so on its
# first frame) and a label keeps no words.
AUTO_TYPES = ("LocalizedText",)


def auto_agent(roots, autos=()):
    """The scene's "_OpalAutoAgent": its auto control bakes the components
    given (the screens' own) and every automatic component the kit placed
    under `roots`, also under objects that are still hidden."""
    baked = list(autos)

    def collect(node):
        for comp in node.components:
            if comp["type"] in AUTO_TYPES:
                baked.append(ref(node.path, comp["type"]))
        for c in node.children:
            collect(c)

    for root in roots:
        collect(root)
    agent = Node("_OpalAutoAgent", None)
    agent.add("OpalAutoControl", m_autos=baked)
    return agent


def director(parent, name, seconds=None):
    """A timeline object of its own under `parent`; screens open and close
    through a named director, so the screen's component holds the reference
    this returns. A director without a length plays its clip's own."""
    node = parent.child(name, None)
    if seconds is None:
        node.add("PlayableDirector")
    else:
        node.add("PlayableDirector", m_duration=seconds)
    return node.ref("PlayableDirector")


def title_bar(parent, key, r=None, size=54):
    """The title plate that hangs from the top of a popup; without a
    rectangle it takes the place and size every full-size popup shares, so
    titles line up from screen to screen."""
    bar = panel(parent, "Title", r or top(24, 640, 110), "T_GUI_Panel_Title", raycast=False)
    label(bar, "Label", fill(10), key, size, CREAM)
    return bar


def back_key(node):
    """Lets the back key press the button `node` while it shows: the
    listener registers when the button is enabled, so the screen opened
    last (its button enabled last) answers first, and a covered or closed
    screen hands the key back to the one beneath."""
    node.add("OpalEventESC", ESCBtn=node.ref("Button"))
    return node


def close_button(parent, r=None, name="CloseBtn", answers_back_key=True, icon_size=56):
    """The red cross that closes a popup; without a rectangle it takes the
    top right corner of a full-size popup, beside the title plate. It also
    answers the back key, unless the screen says otherwise."""
    node = button(parent, name, r or top(30, 100, 100, x=430), style="red", icon="T_GUI_Icon_Close",
                  icon_size=icon_size)
    return back_key(node) if answers_back_key else node


def popup_panel(root, title_key, height, width=1000):
    """The body of a full-size popup: its panel, the title plate and the
    close button in their shared places. Returns the body and the close
    button."""
    body = panel(root, "Panel", at(0, 0, width, height))
    title_bar(body, title_key)
    return body, close_button(body)


SCROLL_FACE = [0.95, 0.9, 0.8, 1]  # the light backing of a recycling list


def row_rect(height):
    """A list row's rectangle: as wide as the list, `height` tall, hanging
    from the top, where the list control measures its rows from."""
    return rect((0, 1), (1, 1), (0, 0), (0, height), (0, 1))


def recycling_list(area, control, make_row, row_component, spacing, fixed_size=None):
    """A list whose control keeps rows only for what is in view: the scroll
    view with its masked viewport, and beside it the `List` object that
    holds the row template `make_row(list)` builds and the control
    `control` that copies it. Returns the list object (its control is what
    the screen's component refers to)."""
    view = area.child("ScrollView", fill())
    image(view, SCROLL_FACE, raycast=True)
    viewport = view.child("Viewport", rect((0, 0), (1, 1), (0, 0), (0, 0), (0, 1)))
    viewport.add("RectMask")
    view.add("OpalVerticalScrollView", m_scrollSensitivity=40, m_viewportRect=viewport.ref("RectTransform"))
    lst = area.child("List", fill())
    row = make_row(lst)
    row.active = False  # the template stays hidden; the control shows its copies
    fields = {"m_scrollView": view.ref("OpalVerticalScrollView"), "m_piecePrefab": row.ref(row_component)}
    if fixed_size is not None:
        fields["m_fixedSize"] = fixed_size
    fields["m_itemSpacing"] = spacing
    lst.add(control, **fields)
    return lst


def scroll_rect(scroll, content_rect, viewport_rect=None, face=CLEAR, **axes):
    """A scroll rectangle on `scroll`: a masked viewport (which, with a
    face, also takes the drags between rows) and the content its rows or
    cells are laid into. `axes` are the ScrollRect's own fields (which way
    it scrolls, how it moves). Returns the viewport and the content."""
    view = scroll.child("Viewport", viewport_rect or fill())
    if face is not None:
        image(view, face, raycast=True)
    view.add("RectMask")
    content = view.child("Content", content_rect)
    scroll.add("ScrollRect", m_content=content.ref("RectTransform"), m_viewport=view.ref("RectTransform"), **axes)
    return view, content


GAME_TABLES = (("content/localization/game_english.json", 0), ("content/localization/game_japanese.json", 1))


def add_texts(texts, tables=GAME_TABLES):
    """Adds each key of `texts` (key: (English, Japanese)) to the game's
    tables where it is missing. A text another screen already ships keeps
    its wording, so tools can be run in any order and again."""
    for file, index in tables:
        path = Path(file)
        table = json.loads(path.read_text())
        rows = {row["key"] for row in table["list"]}
        for key, words in texts.items():
            if key not in rows:
                table["list"].append({"key": key, "localize": words[index]})
        path.write_text(json.dumps(table, indent=1, ensure_ascii=False) + "\n")


def chances_popup(root, title_key, height, line_component, template_in_lines=True):
    """The popup that lists each prize with its chance: the dimmed cover
    (hidden until asked for), the titled box with its close button, the
    lines' root the control fills and one line template (name to the
    left, chance to the right). Returns the cover, the close button, the
    lines' root and the template for the caller's control."""
    cover = root.child("Chances", fill(), active=False)
    image(cover, SHADE, raycast=True)
    box = panel(cover, "Panel", at(0, 0, 900, height))
    title_bar(box, title_key)
    close = close_button(box, top(30, 96, 96, x=384))
    lines = box.child("Lines", top(170, 820, height - 220))
    line = panel(lines if template_in_lines else box, "LineTemplate", top(0, 820, 96), "T_GUI_Panel_Row",
                 active=False, raycast=False)
    name = label(line, "Name", at(-110, 0, 560, 80), size=36, align=3)
    weight = label(line, "Chance", at(300, 0, 180, 80), size=36, align=5)
    line.add(line_component, m_nameText=name.ref("Text"), m_weightText=weight.ref("Text"))
    return cover, close, lines, line

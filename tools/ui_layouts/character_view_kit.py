"""The character view a screen shows a 3D avatar in: a picture on the
screen that a drag turns the model with, and, far from the town, the view's
camera (switched off until the screen's code has dressed the model) and the
holder the model is spawned under. The camera draws into a picture the code
makes, so it never draws the screen."""
from layout_kit import ref

# Far beyond any town camera's reach.
STAGE_POSITION = [5000, 5000, 0]


class WorldNode:
    """An object of the 3D world inside a screen's tree."""

    def __init__(self, path, position=None, components=(), active=True):
        self.path = path
        self.name = path.rsplit("/", 1)[-1]
        self.position = position
        self.components = list(components)
        self.children = []
        self.active = active

    def child(self, name, position=None, components=(), active=True):
        c = WorldNode(self.path + "/" + name, position, components, active)
        self.children.append(c)
        return c

    def dump(self):
        node = {"name": self.name}
        if not self.active:
            node["active"] = False
        if self.position is not None:
            node["transform"] = {"position": self.position}
        node["components"] = self.components
        if self.children:
            node["children"] = [c.dump() for c in self.children]
        return node


def character_view(host, picture_parent, picture_rect, name="CharacterView", stage_position=None):
    """Adds the picture under `picture_parent` and the world side under
    `host` (an object whose own transform is left alone); answers the fields a screen's view needs:
    the character view, its rotate control and the picture."""
    picture = picture_parent.child(name + "Picture", picture_rect)
    picture.add("RawImage", m_color=[1, 1, 1, 1], m_raycastTarget=True)
    stage = WorldNode(host.path + "/" + name + "Stage", stage_position or STAGE_POSITION)
    host.children.append(stage)
    model = stage.child("Model", [0, -1.45, -10])
    camera = stage.child("Camera", [0, 0, 0], [
        {"type": "Camera", "fields": {"m_orthographic": True, "m_orthographicSize": 1.7,
                                      "m_backgroundColor": [0, 0, 0, 0]}},
        {"type": "CharacterViewCtrl", "fields": {"m_targetParent": ref(model.path)}}], active=False)
    picture.add("CharViewRotate_UICtrl")
    return {"view": ref(camera.path, "CharacterViewCtrl"), "rotate": picture.ref("CharViewRotate_UICtrl"),
            "picture": picture.ref("RawImage")}


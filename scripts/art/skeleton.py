"""Builds a skeleton file (the subset of the common 2D skeleton layout the game reads)."""
from svg import write, write_json


class Skeleton:
    def __init__(self, name, width, height):
        self.name = name
        self.folder = f"skeletons/{name}"
        self.meta = {"name": name, "width": width, "height": height}
        self.bones = []
        self.slots = []
        self.skins = {"default": {}}
        self.animations = {}
        self.docs = {}  # slot -> what it is for

    def bone(self, name, parent=None, x=0, y=0, **kw):
        b = {"name": name}
        if parent:
            b["parent"] = parent
        if x:
            b["x"] = x
        if y:
            b["y"] = y
        b.update(kw)
        self.bones.append(b)

    def slot(self, name, bone, attachment=None, color=None, doc=None):
        s = {"name": name, "bone": bone}
        if attachment:
            s["attachment"] = attachment
        if color:
            s["color"] = color
        self.slots.append(s)
        if doc:
            self.docs[name] = doc

    def picture(self, file, text):
        """Writes a picture; file is relative to this skeleton's folder (may be ../face/...)."""
        write(f"{self.folder}/{file}", text)

    def attach(self, slot, name, file, x, y, w, h, skin="default", **kw):
        a = {"path": file}
        if x:
            a["x"] = round(x, 2)
        if y:
            a["y"] = round(y, 2)
        for k, v in kw.items():
            if v is not None:
                a[k] = v
        a["width"] = w
        a["height"] = h
        self.skins.setdefault(skin, {}).setdefault(slot, {})[name] = a

    def attachments(self, slot, skin="default"):
        return list(self.skins.get(skin, {}).get(slot, {}).keys())

    def save(self):
        data = {
            "skeleton": self.meta,
            "bones": self.bones,
            "slots": self.slots,
            "skins": [{"name": n, "attachments": a} for n, a in self.skins.items()],
            "animations": self.animations,
        }
        write_json(f"{self.folder}/{self.name}.json", data, compact_depth=4)

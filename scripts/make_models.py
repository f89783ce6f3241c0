#!/usr/bin/env python3
"""Writes the sample game's low-poly models as binary glTF 2.0 files into content/models/.

The models are built here from boxes, cylinders and spheres, so the game needs no outside asset;
this script is their source. glTF's axes: +y up, the models face +z. Each primitive has its own
material; one named "tint" takes the colour of the renderer's material (the girls' dress).

Usage: scripts/make_models.py [OUTPUT_FOLDER]   (default: content/models)
"""
import json
import math
import os
import struct
import sys
import zlib


def box(size, at=(0, 0, 0)):
    sx, sy, sz = (s / 2 for s in size)
    faces = [((1, 0, 0), (0, 0, -1), (0, 1, 0)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
             ((0, 1, 0), (1, 0, 0), (0, 0, -1)), ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
             ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (-1, 0, 0), (0, 1, 0))]
    positions, normals, uvs, indices = [], [], [], []
    for n, u, v in faces:
        base = len(positions)
        for cu, cv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            p = [n[i] + cu * u[i] + cv * v[i] for i in range(3)]
            positions.append((at[0] + p[0] * sx, at[1] + p[1] * sy, at[2] + p[2] * sz))
            normals.append(n)
            uvs.append(((cu + 1) / 2, (1 - cv) / 2))
        indices += [base, base + 1, base + 2, base, base + 2, base + 3]
    return positions, normals, uvs, indices


def cylinder(radius, length, axis, at=(0, 0, 0), sides=10):
    """Along x, y or z (0, 1, 2), flat-shaded caps and smooth sides."""
    def place(a, r_cos, r_sin):
        p = [0, 0, 0]
        p[axis] = a
        p[(axis + 1) % 3] = r_cos
        p[(axis + 2) % 3] = r_sin
        return p
    positions, normals, uvs, indices = [], [], [], []
    half = length / 2
    for i in range(sides + 1):
        t = 2 * math.pi * i / sides
        c, s = math.cos(t), math.sin(t)
        for end in (-half, half):
            p = place(end, radius * c, radius * s)
            positions.append(tuple(at[k] + p[k] for k in range(3)))
            normals.append(tuple(place(0, c, s)))
            uvs.append((i / sides, 0 if end < 0 else 1))
    for i in range(sides):
        a = 2 * i
        indices += [a, a + 2, a + 1, a + 1, a + 2, a + 3]
    for end, sign in ((-half, -1), (half, 1)):
        centre = len(positions)
        p = place(end, 0, 0)
        positions.append(tuple(at[k] + p[k] for k in range(3)))
        normals.append(tuple(place(sign, 0, 0)))
        uvs.append((0.5, 0.5))
        for i in range(sides):
            t = 2 * math.pi * i / sides
            p = place(end, radius * math.cos(t), radius * math.sin(t))
            positions.append(tuple(at[k] + p[k] for k in range(3)))
            normals.append(tuple(place(sign, 0, 0)))
            uvs.append((0.5 + 0.5 * math.cos(t), 0.5 + 0.5 * math.sin(t)))
        for i in range(sides):
            a, b = centre + 1 + i, centre + 1 + (i + 1) % sides
            indices += [centre, a, b] if sign > 0 else [centre, b, a]
    return positions, normals, uvs, indices


def sphere(radius, at=(0, 0, 0), squash=(1, 1, 1), rings=6, segments=10):
    positions, normals, uvs, indices = [], [], [], []
    for r in range(rings + 1):
        phi = math.pi * r / rings
        for s in range(segments + 1):
            theta = 2 * math.pi * s / segments
            n = (math.sin(phi) * math.cos(theta), math.cos(phi), math.sin(phi) * math.sin(theta))
            positions.append(tuple(at[k] + n[k] * radius * squash[k] for k in range(3)))
            normals.append(n)
            uvs.append((s / segments, r / rings))
    for r in range(rings):
        for s in range(segments):
            a = r * (segments + 1) + s
            b = a + segments + 1
            indices += [a, a + 1, b, a + 1, b + 1, b]
    return positions, normals, uvs, indices


def merge(*shapes):
    positions, normals, uvs, indices = [], [], [], []
    for p, n, u, i in shapes:
        base = len(positions)
        positions += p
        normals += n
        uvs += u
        indices += [base + k for k in i]
    return positions, normals, uvs, indices


def checker_png(size=16, light=(255, 255, 255), dark=(228, 228, 228)):
    """A small checkered picture, so textured surfaces read as such."""
    rows = b""
    for y in range(size):
        row = b"\0"
        for x in range(size):
            row += bytes(light if (x // 4 + y // 4) % 2 == 0 else dark)
        rows += row
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def write_glb(path, parts, joints=None, texture=None):
    """parts: [(name, colour RGBA, (positions, normals, uvs, indices), textured)]; joints: names of a
    chain of skin joints from the root, each 0.5 above the last."""
    blob = bytearray()
    views, accessors, meshes_primitives, materials = [], [], [], []

    def add_view(data, target=None):
        while len(blob) % 4:
            blob.append(0)
        view = {"buffer": 0, "byteOffset": len(blob), "byteLength": len(data)}
        if target:
            view["target"] = target
        blob.extend(data)
        views.append(view)
        return len(views) - 1

    def add_accessor(values, kind, component=5126, target=34962):
        flat = [c for v in values for c in (v if isinstance(v, tuple) else (v,))]
        fmt = {5126: "f", 5125: "I", 5123: "H", 5121: "B"}[component]
        view = add_view(struct.pack("<%d%s" % (len(flat), fmt), *flat), target)
        accessor = {"bufferView": view, "componentType": component, "count": len(values), "type": kind}
        if kind == "VEC3" and component == 5126:
            accessor["min"] = [min(v[k] for v in values) for k in range(3)]
            accessor["max"] = [max(v[k] for v in values) for k in range(3)]
        accessors.append(accessor)
        return len(accessors) - 1

    images, textures, samplers = [], [], []
    if texture:
        images.append({"bufferView": add_view(texture), "mimeType": "image/png"})
        samplers.append({"magFilter": 9729, "minFilter": 9987, "wrapS": 10497, "wrapT": 10497})
        textures.append({"sampler": 0, "source": 0})
    for name, colour, (positions, normals, uvs, indices), textured in parts:
        material = {"name": name, "pbrMetallicRoughness": {"baseColorFactor": list(colour), "metallicFactor": 0,
                                                            "roughnessFactor": 0.9}}
        if textured and texture:
            material["pbrMetallicRoughness"]["baseColorTexture"] = {"index": 0}
        materials.append(material)
        attributes = {"POSITION": add_accessor([tuple(map(float, p)) for p in positions], "VEC3"),
                      "NORMAL": add_accessor([tuple(map(float, n)) for n in normals], "VEC3"),
                      "TEXCOORD_0": add_accessor([tuple(map(float, u)) for u in uvs], "VEC2")}
        primitive = {"attributes": attributes, "indices": add_accessor(indices, "SCALAR", 5125, 34963),
                     "material": len(materials) - 1, "mode": 4}
        if joints:
            primitive["attributes"]["JOINTS_0"] = add_accessor([(0, 0, 0, 0)] * len(positions), "VEC4", 5121)
            primitive["attributes"]["WEIGHTS_0"] = add_accessor([(1.0, 0.0, 0.0, 0.0)] * len(positions), "VEC4")
        meshes_primitives.append(primitive)

    nodes = [{"name": os.path.splitext(os.path.basename(path))[0], "mesh": 0}]
    gltf = {"asset": {"version": "2.0", "generator": "seaside scripts/make_models.py"},
            "scene": 0, "scenes": [{"nodes": [0]}], "nodes": nodes,
            "meshes": [{"primitives": meshes_primitives}], "materials": materials}
    if joints:
        first = len(nodes)
        for k, joint in enumerate(joints):
            node = {"name": joint, "translation": [0, 0.0 if k == 0 else 0.5, 0]}
            if k + 1 < len(joints):
                node["children"] = [first + k + 1]
            nodes.append(node)
        gltf["scenes"][0]["nodes"].append(first)
        nodes[0]["skin"] = 0
        inverse = []
        for k in range(len(joints)):
            inverse.append((1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -0.5 * k, 0, 1))
        gltf["skins"] = [{"joints": list(range(first, first + len(joints))), "skeleton": first,
                          "inverseBindMatrices": add_accessor(inverse, "MAT4", 5126, None)}]
    if images:
        gltf.update({"images": images, "textures": textures, "samplers": samplers})
    gltf["bufferViews"] = views
    gltf["accessors"] = accessors
    while len(blob) % 4:
        blob.append(0)
    gltf["buffers"] = [{"byteLength": len(blob)}]
    text = json.dumps(gltf, separators=(",", ":")).encode()
    text += b" " * ((4 - len(text) % 4) % 4)
    body = struct.pack("<II", len(text), 0x4E4F534A) + text + struct.pack("<II", len(blob), 0x004E4942) + bytes(blob)
    with open(path, "wb") as out:
        out.write(struct.pack("<III", 0x46546C67, 2, 12 + len(body)) + body)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content", "models")
    os.makedirs(out, exist_ok=True)
    red, trim, glass, dark = (0.88, 0.1, 0.1, 1), (0.62, 0.06, 0.06, 1), (0.55, 0.75, 0.9, 1), (0.12, 0.12, 0.14, 1)
    light, seat = (1, 0.92, 0.6, 1), (0.25, 0.2, 0.18, 1)
    paper = checker_png()
    # The player's open-top car: centred on its physics body (0.8 high, 2.8 by 4.6), seats sunk in.
    models = {
        "car_body.glb": ([
            ("body", red, merge(box((2.8, 0.55, 4.6), (0, -0.1, 0)),
                                box((0.2, 0.35, 3.0), (1.3, 0.35, -0.6)), box((0.2, 0.35, 3.0), (-1.3, 0.35, -0.6)),
                                box((2.8, 0.35, 0.2), (0, 0.35, -2.2))), False),
            ("bonnet", trim, box((2.6, 0.3, 1.3), (0, 0.3, 1.6)), False),
            ("windscreen", glass, box((2.5, 0.55, 0.08), (0, 0.7, 0.85)), False),
            ("seats", seat, merge(box((2.4, 0.15, 2.6), (0, 0.2, -0.7))), True),
            ("lights", light, merge(box((0.5, 0.18, 0.06), (0.9, 0.05, 2.3)), box((0.5, 0.18, 0.06), (-0.9, 0.05, 2.3))),
             False),
            ("bumpers", dark, merge(box((2.9, 0.22, 0.25), (0, -0.3, 2.35)), box((2.9, 0.22, 0.25), (0, -0.3, -2.35))),
             False)], None),
        "smash_car.glb": ([
            ("body", (0.95, 0.55, 0.12, 1), box((2.2, 1.0, 4.2), (0, 0.85, 0)), True),
            ("cabin", (0.9, 0.48, 0.1, 1), box((2.0, 0.7, 2.2), (0, 1.7, -0.3)), False),
            ("windows", glass, merge(box((1.9, 0.5, 0.06), (0, 1.72, 0.82)), box((2.04, 0.45, 1.8), (0, 1.75, -0.3))),
             False)], None),
        "rock.glb": ([("rock", (0.5, 0.47, 0.44, 1), sphere(1.0, (0, 0.55, 0), (1.2, 0.7, 1.0), 5, 7), True)], None),
        "log.glb": ([("bark", (0.45, 0.28, 0.12, 1), cylinder(0.5, 2.0, 1, sides=9), True),
                     ("ends", (0.78, 0.6, 0.36, 1), merge(cylinder(0.42, 2.02, 1, sides=9)), False)], None),
        "gate.glb": ([("posts", (0.95, 0.8, 0.1, 1), merge(box((0.6, 7, 0.6), (-7.8, 3.5, 0)),
                                                         box((0.6, 7, 0.6), (7.8, 3.5, 0))), False),
                      ("banner", (1, 0.88, 0.15, 1), box((16.2, 1.4, 0.4), (0, 7.3, 0)), True),
                      ("chequer", (0.1, 0.1, 0.1, 1), merge(*[box((0.9, 0.45, 0.42), (-7.2 + 1.8 * k, 7.3 + (0.23 if k % 2 else -0.23), 0))
                                                             for k in range(9)]), False)], None),
        # A girl on the ragdoll's bones: the dress takes the renderer's material.
        "girl.glb": ([("tint", (1, 1, 1, 1), merge(cylinder(0.5, 1.0, 1, (0, -0.35, 0), 10), sphere(0.5, (0, 0.15, 0), (1, 0.8, 1), 5, 10)), False),
                      ("skin", (0.96, 0.78, 0.62, 1), merge(sphere(0.42, (0, 1.25, 0), rings=6, segments=10),
                                                            cylinder(0.14, 0.4, 1, (0.25, -0.95, 0), 6),
                                                            cylinder(0.14, 0.4, 1, (-0.25, -0.95, 0), 6)), False),
                      ("hair", (0.35, 0.2, 0.1, 1), sphere(0.45, (0, 1.38, -0.06), (1, 0.7, 1), 4, 10), False)],
                     ["Hips", "Spine", "Head"]),
        # A girl seated in the car, from the seat up: the car shows it in her dress.
        "girl_seated.glb": ([("tint", (1, 1, 1, 1), sphere(0.5, (0, 0, 0), (1, 0.9, 0.9), 5, 10), False),
                             ("skin", (0.96, 0.78, 0.62, 1), sphere(0.3, (0, 0.68, 0), rings=6, segments=10), False),
                             ("hair", (0.35, 0.2, 0.1, 1), sphere(0.32, (0, 0.77, -0.05), (1, 0.7, 1), 4, 10), False)],
                            None),
    }
    for name, (parts, joints) in models.items():
        write_glb(os.path.join(out, name), parts, joints, paper)
        print("make_models: " + os.path.join(out, name))


if __name__ == "__main__":
    main()

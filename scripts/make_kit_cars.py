#!/usr/bin/env python3
"""Writes content/kit/scenes/cars.scene.json: a loop track with three AI cars on waypoint paths,
obstacles on the straights, and a fourth car steered from the input axes in a fenced infield.

The track is a stadium: two straights along z at x = +-RADIUS joined by half circles around
(0, +-HALF_STRAIGHT). Each AI car gets its own path object holding the same waypoints, starting
with the one ahead of it (a car always drives to its path's first waypoint first)."""

import json
import math
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
RADIUS = 24.0         # of the centre line's half circles, and half the distance between straights
HALF_STRAIGHT = 40.0  # the straights run z = -40..40
ROAD_WIDTH = 12.0
NODE_SPACING = 10.0
CURVE_PIECES = 16
CAR_LAYER = 10
OBSTACLE_LAYER = 12


def centre_line(s):
    """Point and heading (degrees) of the centre line at distance s from (RADIUS, -HALF_STRAIGHT),
    driving +z on the right straight, then left round the far curve."""
    straight = 2 * HALF_STRAIGHT
    curve = math.pi * RADIUS
    lap = 2 * straight + 2 * curve
    s %= lap
    if s < straight:
        return (RADIUS, -HALF_STRAIGHT + s), 0.0
    s -= straight
    if s < curve:
        a = s / RADIUS
        return (RADIUS * math.cos(a), HALF_STRAIGHT + RADIUS * math.sin(a)), -math.degrees(a)
    s -= curve
    if s < straight:
        return (-RADIUS, HALF_STRAIGHT - s), 180.0
    s -= straight
    a = s / RADIUS
    return (-RADIUS * math.cos(a), -HALF_STRAIGHT - RADIUS * math.sin(a)), 180.0 - math.degrees(a)


LAP = 4 * HALF_STRAIGHT + 2 * math.pi * RADIUS


def r(v):
    return round(v, 3)


def waypoints():
    count = round(LAP / NODE_SPACING)
    return [centre_line(i * LAP / count)[0] for i in range(count)]


def path(name, start_index, nodes):
    order = nodes[start_index:] + nodes[:start_index]
    return {"id": name.lower().replace(" ", "_"), "name": name,
            "children": [{"name": f"Node {i}", "position": [r(x), 0.5, r(z)]} for i, (x, z) in enumerate(order)]}


def wheel(prefix, side, x, z):
    return {"id": f"{prefix}_col_{side}", "name": f"Wheel Collider {side.upper()}", "position": [x, -0.3, z],
            "components": [{"type": "WheelCollider", "radius": 0.4, "suspensionDistance": 0.3}]}


def wheel_model(prefix, side):
    return {"id": f"{prefix}_model_{side}", "name": f"Wheel {side.upper()}",
            "children": [{"name": "Tyre", "rotation": [0, 0, 90], "scale": [0.8, 0.3, 0.8],
                          "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "material": "M_CarTyre"}]}]}


def car_body(prefix, name, position, heading, material, components, extra_children=()):
    children = [
        {"name": "Body", "position": [0, 0.05, 0], "scale": [2, 0.7, 4],
         "components": [{"type": "MeshRenderer", "mesh": "Box", "material": material}]},
        {"name": "Cabin", "position": [0, 0.6, -0.3], "scale": [1.7, 0.5, 2],
         "components": [{"type": "MeshRenderer", "mesh": "Box", "material": "M_CarGlass"}]},
        wheel(prefix, "fr", 0.9, 1.4), wheel(prefix, "fl", -0.9, 1.4),
        wheel(prefix, "br", 0.9, -1.4), wheel(prefix, "bl", -0.9, -1.4),
        wheel_model(prefix, "fr"), wheel_model(prefix, "fl"), wheel_model(prefix, "br"), wheel_model(prefix, "bl"),
        *extra_children]
    return {"id": prefix, "name": name, "layer": CAR_LAYER, "position": [r(position[0]), 0.95, r(position[1])],
            "rotation": [0, r(heading), 0],
            "components": [{"type": "RigidBody", "mass": 1000, "drag": 0.25, "angularDrag": 0.5},
                           {"type": "BoxCollider", "size": [2, 0.7, 4], "center": [0, 0.05, 0]},
                           *components],
            "children": children}


def wheel_fields(prefix):
    fields = {}
    for side, label in (("fr", "Front_Right"), ("fl", "Front_Left"), ("br", "Back_Right"), ("bl", "Back_Left")):
        fields[f"wheelCol_{label}"] = f"{prefix}_col_{side}"
    for side, label in (("fr", "Front_Right"), ("fl", "Front_Left"), ("br", "Back_Right"), ("bl", "Back_Left")):
        fields[f"wheel_{label}"] = f"{prefix}_model_{side}"
    return fields


def ai_car(index, s, nodes, material):
    prefix = f"ai_{index}"
    (x, z), heading = centre_line(s)
    # The first waypoint at least one spacing ahead of the car.
    start = (int(s // (LAP / len(nodes))) + 2) % len(nodes)
    sensors = [
        ("center", "Sensor Front Center", [0, 0.1, 2.05], 0),
        ("right", "Sensor Front Right", [0.85, 0.1, 2.05], 0),
        ("left", "Sensor Front Left", [-0.85, 0.1, 2.05], 0),
        ("angle_right", "Sensor Front Angle Right", [0.85, 0.1, 2.0], 30),
        ("angle_left", "Sensor Front Angle Left", [-0.85, 0.1, 2.0], -30)]
    engine = {"type": "G_Add_AiCar_Engine", "target": prefix, "visualPath": f"path_{index}",
              "maxSteerAngle": 25, "turningSmooth": 5, "maxMotorTorque": {"variable": "F_AiCarTorque"},
              "maxBreakTorque": 0, "maxSpeed": 10, "currentSpeed": {"variable": f"F_AiCar{index}Speed"},
              "nextNodeGap": 7, "centerOfMass": [0, -0.35, 0], "sensorLength": 8,
              "sensorDetectableLayers": [OBSTACLE_LAYER],
              "sensor_Front_Center": f"{prefix}_sensor_center", "sensor_Front_Right": f"{prefix}_sensor_right",
              "sensor_Front_Left": f"{prefix}_sensor_left",
              "sensor_Front_Angle_Right": f"{prefix}_sensor_angle_right",
              "sensor_Front_Angle_Left": f"{prefix}_sensor_angle_left",
              **wheel_fields(prefix)}
    launch = {"type": "G_AddOnActivate", "delayTime": 0.1,
              "targetEvents": [{"target": prefix, "call": "G_Add_AiCar_Engine.OnTriggerActivateMove",
                                "argument": True}]}
    sensor_objects = [{"id": f"{prefix}_sensor_{key}", "name": name, "position": pos, "rotation": [0, turn, 0]}
                      for key, name, pos, turn in sensors]
    car = car_body(prefix, f"AI Car {index}", (x, z), heading, material, [engine, launch], sensor_objects)
    return car, path(f"Path {index}", start, nodes)


def road_pieces():
    pieces = []
    straight = 2 * HALF_STRAIGHT
    for side in (1, -1):
        pieces.append({"name": f"Straight {'East' if side > 0 else 'West'}", "position": [side * RADIUS, 0.01, 0],
                       "scale": [ROAD_WIDTH, 0.02, straight],
                       "components": [{"type": "MeshRenderer", "mesh": "Box", "material": "M_TrackRoad"}]})
    chord = 2 * (RADIUS + ROAD_WIDTH / 2) * math.sin(math.pi / CURVE_PIECES / 2) + 0.4
    for end in (1, -1):
        for i in range(CURVE_PIECES):
            a = math.pi * (i + 0.5) / CURVE_PIECES
            x, z = RADIUS * math.cos(a), end * (HALF_STRAIGHT + RADIUS * math.sin(a))
            heading = -math.degrees(a) if end > 0 else math.degrees(a)
            pieces.append({"name": f"Curve {'North' if end > 0 else 'South'} {i}",
                           "position": [r(x), 0.01, r(z)], "rotation": [0, r(heading), 0],
                           "scale": [ROAD_WIDTH, 0.02, r(chord)],
                           "components": [{"type": "MeshRenderer", "mesh": "Box", "material": "M_TrackRoad"}]})
    return {"name": "Road", "children": pieces}


def obstacles():
    # (distance along the centre line, offset to the driver's right)
    spots = [(40, 0.9), (70, -1.0), (170, 0.9), (200, 0.0)]
    items = []
    for i, (s, offset) in enumerate(spots):
        (x, z), heading = centre_line(s)
        right = (math.cos(math.radians(heading)), -math.sin(math.radians(heading)))
        items.append({"name": f"Obstacle {i}", "layer": OBSTACLE_LAYER,
                      "position": [r(x + right[0] * offset), 0.75, r(z + right[1] * offset)],
                      "rotation": [0, r(heading), 0], "scale": [1.5, 1.5, 1.5],
                      "components": [{"type": "BoxCollider"},
                                     {"type": "MeshRenderer", "mesh": "Box", "material": "M_TrackObstacle"}]})
    return {"name": "Obstacles", "children": items}


def fence():
    half_x, half_z = 14.0, 44.0
    walls = [("North", [0, 0.5, half_z], [2 * half_x, 1, 0.5]), ("South", [0, 0.5, -half_z], [2 * half_x, 1, 0.5]),
             ("East", [half_x, 0.5, 0], [0.5, 1, 2 * half_z]), ("West", [-half_x, 0.5, 0], [0.5, 1, 2 * half_z])]
    return {"name": "Infield Fence", "children": [
        {"name": f"Fence {name}", "position": pos, "scale": scale,
         "components": [{"type": "BoxCollider"},
                        {"type": "MeshRenderer", "mesh": "Box", "material": "M_TrackFence"}]}
        for name, pos, scale in walls]}


def player_car():
    prefix = "player"
    controller = {"type": "G_AddCarWheelController", "target": prefix, "steerAngl": 25,
                  "motorForce": {"variable": "F_PlayerCarTorque"}, "breakForce": 3000, **wheel_fields(prefix)}
    start = {"type": "G_AddOnActivate", "delayTime": 1,
             "targetEvents": [{"target": prefix, "call": "G_AddCarWheelController.OnTriggerActivateMove",
                               "argument": True}]}
    return car_body(prefix, "Player Car", (0, -30), 0, "M_PlayerCar", [controller, start])


def scene():
    nodes = waypoints()
    objects = [
        {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": [0, 150, -38],
         "rotation": [76, 0, 0], "components": [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 500}]},
        {"name": "Ground", "position": [0, -0.5, 0], "scale": [120, 1, 180],
         "components": [{"type": "BoxCollider"},
                        {"type": "MeshRenderer", "mesh": "Box", "material": "M_TrackGrass"}]},
        road_pieces(), obstacles(), fence(),
        {"id": "path_visual", "name": "Track Path", "position": [0, 0, 0],
         "components": [{"type": "G_Add_AiCar_PathNodesVisual", "lineColor": [1, 0.85, 0.1],
                         "nodeRadius": 0.6, "isClosePath": True, "isDrawGizmos": True}],
         "children": [{"name": f"Node {i}", "position": [r(x), 0.5, r(z)]} for i, (x, z) in enumerate(nodes)]},
    ]
    materials = ["M_AiCarBlue", "M_AiCarGreen", "M_AiCarYellow"]
    for index, s in enumerate((5.0, 5.0 + LAP / 3, 5.0 + 2 * LAP / 3), start=1):
        car, car_path = ai_car(index, s, nodes, materials[index - 1])
        objects += [car_path, car]
    objects.append(player_car())
    return {"format": 1, "objects": objects}


def is_object_list(value):
    return isinstance(value, list) and bool(value) and isinstance(value[0], dict)


def dump(value, indent=0):
    """JSON with one object member per line, and lists of plain values (points, layers) or short
    objects on one line."""
    pad = "  " * indent
    if isinstance(value, dict):
        flat = json.dumps(value)
        if len(pad) + len(flat) <= 100 and not any(is_object_list(v) for v in value.values()):
            return flat
        items = [f'{pad}  {json.dumps(k)}: {dump(v, indent + 1)}' for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if is_object_list(value):
        items = [pad + "  " + dump(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value)


def main():
    out = ROOT / "content/kit/scenes/cars.scene.json"
    out.write_text(dump(scene()) + "\n")
    print(out.relative_to(ROOT))


if __name__ == "__main__":
    main()
